// Collider placement: fixtures live on the nearest body up the tree and are rebuilt when their place changes.
#include "platform/physics/Collider2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/util/Log.h"

namespace Platform {

using namespace PhysicsInternal;

namespace {

// Turns a collider's pieces into Box2D fixtures on the nearest object up the tree that holds a
// body, or on a static body of its own when there is none. Enabling registers and builds; Sync
// then compares the current placement with the built one and rebuilds, moves the own body or just
// follows the layer. Teardown has to come before a repeated Build, which appends to fixtures_ and
// overwrites ownBody_. The fixture pointers are only usable while the world exists, so the
// teardown paths ask for the current world first.
uint32_t nextColliderId = 1;

// Moves below this (world units, or the matrix terms) are float noise from writing poses back.
constexpr float PLACEMENT_EPS = 1e-4f;

// Walks up to the root because a moved parent carries its children along. A stamp equal to the
// given one counts as unmoved.
bool MovedSince(const Transform& t, uint64_t stamp) {
    for (const Transform* at = &t; at; at = at->parent())
        if (at->changedAt() > stamp) return true;
    return false;
}

// One buffer shared by all builds, so its memory is reused. The contents last only until the next
// Build, which clears it first.
std::vector<ColliderShape>& ShapeScratch() {
    static std::vector<ColliderShape> scratch;
    return scratch;
}

}  // namespace

Collider2D::Collider2D() : id_(nextColliderId++) {}

Collider2D::~Collider2D() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        if (built_) Teardown();
        w->Unregister(*this);
        w->ForgetCollider(*this);
    }
}

int Collider2D::layer() const {
    return gameObject().layer();
}

float Collider2D::depth() const {
    return transform().position().z;
}

// A built collider can still have no fixtures, when each of its pieces was too small.
bool Collider2D::isInWorld() const {
    return built_ && body_ && body_->IsEnabled() && !fixtures_.empty();
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A full rebuild, because the flag also decides the density each fixture is created with.
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetDensity(float density) {
    density_ = density < 0 ? 0 : density;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction < 0 ? 0 : friction;
    for (b2Fixture* f : fixtures_)
        f->SetFriction(friction_);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = Clamp01(bounciness);
    for (b2Fixture* f : fixtures_)
        f->SetRestitution(bounciness_);
}

void Collider2D::OnEnable() {
    if (!RequireWorld("Collider2D")) return;
    PhysicsWorld& w = *PhysicsWorld::Current();
    ++generation_;
    w.Register(*this);
    Build(w);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        Teardown();
        w->Unregister(*this);
    }
}

void Collider2D::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ForgetCollider(*this);
}

void Collider2D::ShapeChanged() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // An unregistered collider just stores the new value; Build reads it when the collider is
    // enabled.
    if (!w || worldIndex_ < 0) return;
    Teardown();
    Build(*w);
}

Collider2D::Placement Collider2D::ComputePlacement(PhysicsWorld& world) const {
    Placement p;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody2D* rb = world.BodyOn(o)) {
            p.body = rb;
            break;
        }
    // Relative to where the Box2D body stands, which may lag its transform until the next sync:
    // the fixtures then still land where the collider's transform says.
    p.frame = p.body ? p.body->synced_ : ReadPose(transform());
    // With an unturned body at (5, 0) and an unscaled collider at (7, 1), this is a shift of (2,
    // 1). Without a body the frame is the collider's own pose, so its position and turn cancel out
    // and the scale remains, which a Box2D body cannot hold.
    p.local = Affine2D::InversePose(p.frame) * WorldAffine(transform());
    return p;
}

void Collider2D::Build(PhysicsWorld& world) {
    syncedAt_ = Transform::changeStamp();
    const Placement p = ComputePlacement(world);
    attached_ = p.body;
    builtLocal_ = p.local;
    builtLayer_ = layer();
    if (p.body) {
        body_ = p.body->body_;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(p.frame.position);
        def.angle = p.frame.Angle();
        ownPose_ = p.frame;
        ownBody_ = world.world_->CreateBody(&def);
        body_ = ownBody_;
    }
    std::vector<ColliderShape>& shapes = ShapeScratch();
    shapes.clear();
    GetShapes(shapes);
    bool skipped = false;
    for (const ColliderShape& s : shapes) {
        b2FixtureDef def;
        def.density = isTrigger_ ? 0.0f : density_;  // a trigger adds no mass and moves no centre
        def.friction = friction_;
        def.restitution = bounciness_;
        def.isSensor = isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        if (s.kind == ColliderShape::Kind::Circle) {
            b2CircleShape circle;
            circle.m_p = ToB2(p.local.Apply(s.center));
            circle.m_radius = s.radius * p.local.MaxScale();
            // Written as a negation so that a NaN radius is left out too.
            if (!(circle.m_radius > 0)) {
                skipped = true;
                continue;
            }
            def.shape = &circle;
            fixtures_.push_back(body_->CreateFixture(&def));
        } else {
            b2Vec2 v[b2_maxPolygonVertices];
            const int n = std::min(s.count, static_cast<int>(b2_maxPolygonVertices));
            for (int i = 0; i < n; ++i)
                v[i] = ToB2(p.local.Apply(s.points[i]));
            // Checked beforehand because b2PolygonShape::Set asserts on degenerate corners.
            if (n < 3 || !UsablePolygon(v, n)) {
                skipped = true;
                continue;
            }
            b2PolygonShape polygon;
            polygon.Set(v, n);
            def.shape = &polygon;
            fixtures_.push_back(body_->CreateFixture(&def));
        }
    }
    if (skipped)
        Log::Warning(
            "[Physics]: a collider on '{}' has a piece too small to simulate; that piece is left out.",
            gameObject().name());
    // Set even if every piece was left out; otherwise each Sync would build again and repeat the
    // warning.
    built_ = true;
    if (attached_) attached_->ApplyMass();
}

void Collider2D::BuiltShapes(std::vector<ColliderShape>& out) const {
    out.clear();
    if (!built_) return;
    GetShapes(out);
    const Affine2D& m = builtLocal_;
    for (ColliderShape& s : out) {
        if (s.kind == ColliderShape::Kind::Circle) {
            s.center = m.Apply(s.center);
            s.radius *= m.MaxScale();
        } else {
            for (int i = 0; i < s.count && i < ColliderShape::MAX_VERTICES; ++i)
                s.points[i] = m.Apply(s.points[i]);
        }
    }
}

void Collider2D::Teardown() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w && body_) {
        if (ownBody_) {
            // Destroying the body destroys its fixtures with it, so they are not destroyed one by
            // one.
            fixtures_.clear();
            w->world_->DestroyBody(ownBody_);
        } else {
            for (b2Fixture* f : fixtures_)
                body_->DestroyFixture(f);
        }
    }
    fixtures_.clear();
    ownBody_ = nullptr;
    body_ = nullptr;
    built_ = false;
    // The link is cleared before ApplyMass, so the former body works out its mass with this
    // collider already detached.
    Rigidbody2D* was = attached_;
    attached_ = nullptr;
    if (was && w) was->ApplyMass();
}

void Collider2D::Sync(PhysicsWorld& world) {
    if (!built_) {
        Build(world);
        return;
    }
    // The placement follows only the transforms up to the root and which object holds a body: with
    // neither changed since it was last worked out, it stands (most colliders on a board do not move).
    if (!world.dirty_ && !MovedSince(transform(), syncedAt_)) {
        FollowLayer();
        return;
    }
    // Renewed even when the placement proves unchanged, so the next Sync can take the short way
    // out again.
    syncedAt_ = Transform::changeStamp();
    const Placement p = ComputePlacement(world);
    // Compared with the placement last built, not last checked, so small drifts add up: three
    // shifts of 0.00004 make 0.00012, above the 0.0001 limit, and cause a rebuild.
    if (p.body != attached_ || !p.local.NearlyEquals(builtLocal_, PLACEMENT_EPS)) {
        Teardown();
        Build(world);
        return;
    }
    // Moving or turning a collider with its own body changes the frame but not the local part, so
    // the fixtures can stay. A change of scale alters the local part and is rebuilt above.
    if (ownBody_ && !(p.frame == ownPose_)) {
        ownPose_ = p.frame;
        ownBody_->SetTransform(ToB2(p.frame.position), p.frame.Angle());
    }
    FollowLayer();
}

void Collider2D::FollowLayer() {
    if (layer() != builtLayer_) {
        builtLayer_ = layer();
        for (b2Fixture* f : fixtures_) {
            f->Refilter();
            // Box2D does not update contacts between sleeping bodies, so the new filtering would
            // otherwise wait until something woke them.
            f->GetBody()->SetAwake(true);
        }
    }
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || worldIndex_ < 0 || !isActiveAndEnabled()) return false;
    // The body goes first, because Sync measures the placement from the body's synced_ pose.
    if (attached_) attached_->PullTransform();
    Sync(*w);
    if (!isInWorld()) return false;
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

// Drops the pointers without calling Box2D, unlike Teardown. With worldIndex_ at -1, later setters
// only store their values.
void Collider2D::ForgetWorld() {
    fixtures_.clear();
    body_ = nullptr;
    ownBody_ = nullptr;
    attached_ = nullptr;
    built_ = false;
    worldIndex_ = -1;
    ignoreCount_ = 0;
}

}  // namespace Platform
