// Box2D held by one owner: bodies by number, a contact filter by group and ignored pair, pins to ground.
#include "platform/physics/SimWorld.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/physics/PhysicsInternal.h"

namespace Platform {

using namespace PhysicsInternal;

namespace {

b2BodyType ToB2(SimWorld::Motion m) {
    switch (m) {
        case SimWorld::Motion::Static:
            return b2_staticBody;
        case SimWorld::Motion::Kinematic:
            return b2_kinematicBody;
        case SimWorld::Motion::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// The smaller number goes into the high half, so the order of the two does not matter: (3, 7) and
// (7, 3) both give 3 << 32 | 7.
uint64_t PairKey(int a, int b) {
    const auto x = static_cast<uint32_t>(a);
    const auto y = static_cast<uint32_t>(b);
    return x < y ? (uint64_t{x} << 32) | y : (uint64_t{y} << 32) | x;
}

// Whether the fixture's bounds come near `area`: a cheap test before the exact one, with room for the
// polygons' skins and the exact tests' tolerance, so that it never turns a touch away.
bool MayTouch(const b2Fixture* f, const b2AABB& area) {
    constexpr float ROOM = 4 * b2_polygonRadius;
    b2AABB bounds;
    // Taken from the body's pose as it is now; the bounds in Box2D's own tree are fattened and
    // would let more through.
    f->GetShape()->ComputeAABB(&bounds, f->GetBody()->GetTransform(), 0);
    return bounds.lowerBound.x <= area.upperBound.x + ROOM && area.lowerBound.x <= bounds.upperBound.x + ROOM &&
           bounds.lowerBound.y <= area.upperBound.y + ROOM && area.lowerBound.y <= bounds.upperBound.y + ROOM;
}

}  // namespace

// Bodies and pins are numbered by their place in vectors that only grow. Removal leaves a null
// behind, so a number is not handed out twice and an old entry in the ignored set cannot fall on a
// new body. The world keeps a pointer to this object as its filter, so it must stay where it was
// built.
struct SimWorld::Impl : public b2ContactFilter {
    struct Slot {
        b2Body* body = nullptr;
        int group = 0;
        float mass = 1;
        float torque = 0;
        float reach = 0;  // how far the shapes reach from the body's origin
    };

    b2World world;
    b2Body* ground = nullptr;
    int velocityIterations, positionIterations;
    std::vector<Slot> bodies;
    std::vector<b2Joint*> pins;
    std::unordered_set<uint64_t> ignored;
    // Something changed since the last step: a step then does work even with every body asleep.
    bool changed = true;
    // Zero matches no step, since Step turns away a dt of zero or less.
    float lastDt = 0;

    Impl(Vector2 gravity, int vi, int pi) : world(PhysicsInternal::ToB2(gravity)), velocityIterations(vi),
                                             positionIterations(pi) {
        world.SetContactFilter(this);
        b2BodyDef def;
        // A static body with no shapes and no number, there as the fixed end of the pins.
        ground = world.CreateBody(&def);
    }

    static int IndexOf(const b2Fixture* f) {
        // Fixtures carry index + 1, so the zero of unset user data comes out as -1 and not as body
        // 0.
        return static_cast<int>(const_cast<b2Fixture*>(f)->GetUserData().pointer) - 1;
    }

    // Takes the place of Box2D's category and mask test. Groups 2 and 2 meet, 2 and 3 do not; the
    // shared group meets both but not itself. An ignored pair is refused whatever its groups.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const int a = IndexOf(fa);
        const int b = IndexOf(fb);
        if (a < 0 || b < 0 || a == b) return false;
        const int ga = bodies[static_cast<std::size_t>(a)].group;
        const int gb = bodies[static_cast<std::size_t>(b)].group;
        const bool meet = ga == SHARED_GROUP ? gb != SHARED_GROUP : (gb == SHARED_GROUP || ga == gb);
        return meet && !ignored.count(PairKey(a, b));
    }

    b2Body* At(int i) const {
        return i >= 0 && i < static_cast<int>(bodies.size()) ? bodies[static_cast<std::size_t>(i)].body
                                                             : nullptr;
    }

    // Gives a dynamic body its fixed mass and keeps the centre its shapes have. Box2D states
    // inertia about the body's origin, so the part due to the centre's distance is taken off, the
    // rest scaled by the ratio of the masses, and the part for the new mass added. Shapes of mass
    // 4 with their centre 2 away and inertia 24 have 24 - 16 = 8 about the centre; at mass 2 that
    // gives 8 * 0.5 + 2 * 4 = 12.
    void ApplyMass(Slot& s) {
        b2Body* body = s.body;
        // SetDensity leaves the body's mass alone, so the shapes are summed here.
        body->ResetMassData();
        if (body->GetType() != b2_dynamicBody) return;
        b2MassData md;
        body->GetMassData(&md);
        const float atOrigin = b2Dot(md.center, md.center);
        if (md.mass > 0) {
            const float centred = md.I - md.mass * atOrigin;
            md.I = centred * (s.mass / md.mass) + s.mass * atOrigin;
        }
        md.mass = s.mass;
        body->SetMassData(&md);
    }

    // Sends the body's contacts through ShouldCollide again at the next step, and has pairs that
    // were turned away before looked for anew.
    static void Refilter(b2Body* body) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            f->Refilter();
        body->SetAwake(true);
    }
};

SimWorld::SimWorld(Vector2 gravity, int velocityIterations, int positionIterations)
    : impl_(std::make_unique<Impl>(gravity, std::max(1, velocityIterations), std::max(1, positionIterations))) {}

SimWorld::~SimWorld() = default;

// The order matters: slot, shapes, densities, mass, and the velocity last. The number is the
// slot's position, read before the slot is pushed.
int SimWorld::AddBody(const Body& d, std::span<const ColliderShape> shapes) {
    impl_->changed = true;
    const int index = static_cast<int>(impl_->bodies.size());
    b2BodyDef def;
    def.type = ToB2(d.motion);
    def.position = PhysicsInternal::ToB2(d.position);
    def.angle = d.angle;
    def.linearDamping = d.linearDamping;
    def.angularDamping = d.angularDamping;
    def.gravityScale = d.gravityScale;
    b2Body* body = impl_->world.CreateBody(&def);
    impl_->bodies.push_back({body, d.group, d.mass, 0});
    for (const ColliderShape& s : shapes) {
        b2FixtureDef fd;
        fd.density = 0;  // set below: a density now would have Box2D sum the mass again for every piece
        fd.friction = d.friction;
        fd.restitution = d.restitution;
        fd.userData.pointer = static_cast<uintptr_t>(index + 1);
        if (s.kind == ColliderShape::Kind::Circle) {
            b2CircleShape circle;
            circle.m_p = PhysicsInternal::ToB2(s.center);
            circle.m_radius = s.radius;
            // Written so that a NaN radius is left out too.
            if (!(circle.m_radius > 0)) continue;
            fd.shape = &circle;
            body->CreateFixture(&fd);
        } else {
            b2Vec2 v[b2_maxPolygonVertices];
            const int n = std::min(s.count, static_cast<int>(b2_maxPolygonVertices));
            for (int i = 0; i < n; ++i)
                v[i] = PhysicsInternal::ToB2(s.points[i]);
            // Set asserts on fewer than three points, so such pieces are dropped before they get
            // there.
            if (n < 3 || !UsablePolygon(v, n)) continue;
            b2PolygonShape polygon;
            polygon.Set(v, n);
            fd.shape = &polygon;
            body->CreateFixture(&fd);
        }
    }
    // The distance from the origin to the shapes' farthest point, skin included, which the overlap
    // tests use for a quick refusal. A circle of radius 0.5 at (3, 4) gives 5.5. A polygon is
    // convex, so its vertices are enough.
    float reach = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // One density for all pieces spreads the mass by area; ApplyMass then scales the total.
        f->SetDensity(1);
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            reach = std::max(reach, static_cast<const b2CircleShape*>(shape)->m_p.Length() + shape->m_radius);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int v = 0; v < polygon->m_count; ++v)
                reach = std::max(reach, polygon->m_vertices[v].Length() + shape->m_radius);
        }
    }
    impl_->bodies.back().reach = reach;
    impl_->ApplyMass(impl_->bodies.back());
    // Set once the mass is placed: each move of the centre of mass while spinning would shift the velocity
    // of the centre, and a body restored mid-swing would not swing on as it was.
    body->SetLinearVelocity(PhysicsInternal::ToB2(d.velocity));
    body->SetAngularVelocity(d.angularVelocity);
    return index;
}

void SimWorld::RemoveBody(int i) {
    impl_->changed = true;
    b2Body* body = impl_->At(i);
    if (!body) return;
    // DestroyBody takes the body's joints with it, so the pins pointing at them are cleared first.
    // Otherwise a later Unpin would destroy a joint already gone.
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
        for (b2Joint*& pin : impl_->pins)
            if (pin == e->joint) pin = nullptr;
    impl_->world.DestroyBody(body);
    impl_->bodies[static_cast<std::size_t>(i)].body = nullptr;
}

bool SimWorld::Exists(int i) const {
    return impl_->At(i) != nullptr;
}

void SimWorld::SetMotion(int i, Motion m) {
    impl_->changed = true;
    b2Body* body = impl_->At(i);
    if (!body || body->GetType() == ToB2(m)) return;
    body->SetType(ToB2(m));
    // SetType sums the mass from the densities again, so the fixed mass has to be put back.
    impl_->ApplyMass(impl_->bodies[static_cast<std::size_t>(i)]);
}

SimWorld::Motion SimWorld::GetMotion(int i) const {
    const b2Body* body = impl_->At(i);
    // A removed body reads as Static too; Exists tells the two apart.
    if (!body || body->GetType() == b2_staticBody) return Motion::Static;
    return body->GetType() == b2_kinematicBody ? Motion::Kinematic : Motion::Dynamic;
}

// The body's origin, which need not be its centre of mass.
Vector2 SimWorld::Position(int i) const {
    const b2Body* body = impl_->At(i);
    return body ? FromB2(body->GetPosition()) : Vector2{};
}

float SimWorld::Angle(int i) const {
    const b2Body* body = impl_->At(i);
    return body ? body->GetAngle() : 0.0f;
}

Vector2 SimWorld::Velocity(int i) const {
    const b2Body* body = impl_->At(i);
    return body ? FromB2(body->GetLinearVelocity()) : Vector2{};
}

float SimWorld::AngularVelocity(int i) const {
    const b2Body* body = impl_->At(i);
    return body ? body->GetAngularVelocity() : 0.0f;
}

bool SimWorld::IsAwake(int i) const {
    const b2Body* body = impl_->At(i);
    return body && body->IsAwake();
}

// Box2D zeroes the velocities of a body put to sleep. Torque already added stays in the slot and
// wakes a dynamic body at the next step.
void SimWorld::Sleep(int i) {
    impl_->changed = true;
    if (b2Body* body = impl_->At(i)) body->SetAwake(false);
}

void SimWorld::SetPose(int i, Vector2 position, float angle) {
    impl_->changed = true;
    if (b2Body* body = impl_->At(i)) {
        body->SetTransform(PhysicsInternal::ToB2(position), angle);
        // SetTransform does not wake a body, and one left asleep would hang where it was put.
        body->SetAwake(true);
    }
}

void SimWorld::SetVelocity(int i, Vector2 velocity, float angularVelocity) {
    impl_->changed = true;
    if (b2Body* body = impl_->At(i)) {
        body->SetLinearVelocity(PhysicsInternal::ToB2(velocity));
        body->SetAngularVelocity(angularVelocity);
    }
}

// Calls between two steps add up: 2 and then 3 act as one torque of 5.
void SimWorld::AddTorque(int i, float torque) {
    impl_->changed = true;
    if (impl_->At(i)) impl_->bodies[static_cast<std::size_t>(i)].torque += torque;
}

void SimWorld::IgnorePair(int a, int b, bool ignore) {
    impl_->changed = true;
    b2Body* ba = impl_->At(a);
    b2Body* bb = impl_->At(b);
    if (!ba || !bb || a == b) return;
    // False when the pair was already as asked, which spares the refiltering and the waking.
    const bool changed = ignore ? impl_->ignored.insert(PairKey(a, b)).second : impl_->ignored.erase(PairKey(a, b)) > 0;
    if (!changed) return;
    Impl::Refilter(ba);
    Impl::Refilter(bb);
}

int SimWorld::Pin(int i, Vector2 worldPoint) {
    impl_->changed = true;
    b2Body* body = impl_->At(i);
    if (!body) return -1;
    b2RevoluteJointDef def;
    // Initialize works out the anchors and the reference angle from the present poses, so a body
    // has to be posed before it is pinned.
    def.Initialize(impl_->ground, body, PhysicsInternal::ToB2(worldPoint));
    def.collideConnected = false;
    impl_->pins.push_back(impl_->world.CreateJoint(&def));
    body->SetAwake(true);
    return static_cast<int>(impl_->pins.size()) - 1;
}

void SimWorld::Unpin(int pin) {
    impl_->changed = true;
    if (pin < 0 || pin >= static_cast<int>(impl_->pins.size())) return;
    b2Joint*& joint = impl_->pins[static_cast<std::size_t>(pin)];
    // Already undone, or lost with its body.
    if (!joint) return;
    impl_->world.DestroyJoint(joint);
    joint = nullptr;
}

void SimWorld::Step(float dt) {
    if (dt <= 0) return;
    bool awake = false;
    for (Impl::Slot& s : impl_->bodies) {
        // Comes before the awake test, since the torque wakes the body and so keeps this step from
        // being skipped.
        if (s.body && s.torque != 0 && s.body->GetType() == b2_dynamicBody) s.body->ApplyTorque(s.torque, true);
        // Cleared for removed and non-dynamic bodies too, so that no saved-up torque comes out
        // after a later SetMotion.
        s.torque = 0;
        awake = awake || (s.body && s.body->GetType() != b2_staticBody && s.body->IsAwake());
    }
    // A step after a step, with every body asleep and nothing touched between, leaves the world as it is.
    if (!awake && !impl_->changed && dt == impl_->lastDt) return;
    impl_->world.Step(dt, impl_->velocityIterations, impl_->positionIterations);
    impl_->changed = false;
    // Box2D scales its warm starting by the ratio of this dt to the last, so a step of another
    // length is not a repeat.
    impl_->lastDt = dt;
}

bool SimWorld::OverlapsCircle(int i, Vector2 center, float radius) const {
    const b2Body* body = impl_->At(i);
    if (!body) return false;
    const b2Vec2 c = PhysicsInternal::ToB2(center);
    radius = std::max(0.0f, radius);
    // Beyond this distance no shape can touch the circle: with reach 1 and radius 0.5, a centre 2
    // away is refused without looking at a fixture.
    const float near = impl_->bodies[static_cast<std::size_t>(i)].reach + radius + 4 * b2_polygonRadius;
    if (b2DistanceSquared(body->GetPosition(), c) > near * near) return false;
    const b2AABB reach{c - b2Vec2(radius, radius), c + b2Vec2(radius, radius)};
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (MayTouch(f, reach) && CircleOverlaps(f, c, radius)) return true;
    return false;
}

float SimWorld::Reach(int i) const {
    return impl_->At(i) ? impl_->bodies[static_cast<std::size_t>(i)].reach : 0.0f;
}

bool SimWorld::OverlapsBox(int i, Vector2 min, Vector2 max) const {
    const b2Body* body = impl_->At(i);
    if (!body) return false;
    // The catcher asks this of every loose body every frame, and nearly all are far from its box.
    const b2Vec2 at = body->GetPosition();
    const float near = impl_->bodies[static_cast<std::size_t>(i)].reach + 4 * b2_polygonRadius;
    // Treats the body as a square around its origin. With reach 2 at x = 10, a box ending at x = 7
    // is refused, as the square starts just below 8.
    if (at.x + near < min.x || at.x - near > max.x || at.y + near < min.y || at.y - near > max.y) return false;
    b2PolygonShape box;
    // Built in world coordinates, hence the identity transform for it in the test below.
    box.SetAsBox(0.5f * (max.x - min.x), 0.5f * (max.y - min.y),
                 b2Vec2(0.5f * (min.x + max.x), 0.5f * (min.y + max.y)), 0);
    b2Transform identity;
    identity.SetIdentity();
    const b2AABB reach{PhysicsInternal::ToB2(min), PhysicsInternal::ToB2(max)};
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (MayTouch(f, reach) && b2TestOverlap(f->GetShape(), 0, &box, 0, body->GetTransform(), identity))
            return true;
    return false;
}

}  // namespace Platform
