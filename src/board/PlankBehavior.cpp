// Plank placement, holes, collisions, the alignment turn, falling and removal.
#include "board/PlankBehavior.h"

#include <algorithm>
#include <cmath>

#include "board/BoardEvents.h"
#include "board/IPieceFactory.h"
#include "board/PlankHoleBehavior.h"
#include "framework/audio/AudioController.h"
#include "framework/particles/ParticlesController.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/utils/Events.h"
#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Random.h"

namespace Tallowick {

using namespace Platform;

namespace {
// Depth is left out, because planks in different layers lie at different z.
float Distance2D(Vector3 a, Vector3 b) {
    return Vector2::Distance({a.x, a.y}, {b.x, b.y});
}
}  // namespace

// Does its lookups once, on the first call. Other methods call it too, so they work even before
// Awake. The type becomes Polygon only when a polygon is the sole collider; a plank built from
// several colliders stays Primitive.
void PlankBehavior::Fetch() {
    if (fetched_) return;
    fetched_ = true;
    spriteRenderer_ = gameObject().GetComponent<Platform::SpriteRenderer>();
    rb_ = gameObject().GetComponent<Rigidbody2D>();
    colliders_.clear();
    gameObject().GetComponents(colliders_);
    if (colliders_.size() == 1) {
        if (auto* poly = dynamic_cast<PolygonCollider2D*>(colliders_.front())) {
            colliderType_ = ColliderType::Polygon;
            polygonCollider_ = poly;
        }
    }
}

// A new plank starts inert. Init switches neither colliders nor simulation on, so EnableColliders
// and StartSimulation must be called as well.
void PlankBehavior::Awake() {
    Fetch();
    DisableColliders();
    StopSimulation();
}

void PlankBehavior::ForgetIgnoredCollisions() {
    for (Collider2D* c : colliders_)
        Physics2D::ClearIgnoredCollisions(*c);
}

void PlankBehavior::Init(const PlankLevelData& data, Platform::Color color, int id) {
    Fetch();
    // The loader sets this stage's pairs after every plank is in place.
    ForgetIgnoredCollisions();
    data_ = data;
    hasData_ = true;
    // Layer 0 lies at z -0.01 and layer 2 at (2 + 1) * -0.01 = -0.03.
    transform().SetPosition({data.position.x, data.position.y, DepthOfLayer(data.plankLayer)});
    transform().SetEulerAngles(data.rotation);
    transform().SetLocalScale(data.scale);
    if (spriteRenderer_) {
        spriteRenderer_->SetColor(color);
        // Even orders leave the odd ones to the hole outlines: the plank with id 3 draws at 6 and
        // its outlines at 7.
        spriteRenderer_->SetSortingOrder(2 * id);
    }
    // A delayed removal left from the last use would otherwise discard the plank in its new place.
    TweenExtensions::KillActive(disableCase_);
    disableCase_ = nullptr;
    isBeingDisabled_ = false;
    if (rb_) {
        // A plank that went back to its pool while held kinematic must be able to swing and fall again.
        rb_->SetBodyType(RigidbodyType2D::Dynamic);
        rb_->ResetMotion();
    }
}

// Needs Init first: the holes copy the plank's colour and sorting order, and the offsets are
// divided by the scale it set, so no scale component may be zero.
void PlankBehavior::SetHoles(std::span<const Vector3> holePositions, IPieceFactory& pieces) {
    holes_.clear();
    holeScratch_.clear();
    const Vector3 s = transform().localScale();
    for (const Vector3& offset : holePositions) {
        PlankHoleBehavior* hole = pieces.GetPlankHole();
        // When the factory runs out, the plank keeps the holes made so far and goes without the
        // rest.
        if (!hole) break;
        Transform& ht = hole->transform();
        ht.SetParent(&transform(), false);
        // The parent's scale multiplies this again: an offset of 1 on a plank scaled by 2 is
        // stored as 0.5 and ends up 1 from the centre.
        const Vector3 local{offset.x / s.x, offset.y / s.y, PlankHoleBehavior::Z_OFFSET / s.z};
        ht.SetLocalPosition(local);
        ht.SetLocalRotation(Quaternion::Identity());
        // Holes keep their world size whatever the plank's scale.
        ht.SetLocalScale({1 / s.x, 1 / s.y, 1 / s.z});
        hole->Init(this);
        holes_.push_back(hole);
        // Kept after this call, because Restyle cuts the same holes into the new picture.
        holeScratch_.push_back(ArtHole(offset, s));
    }
    Sprite sprite;
    if (spriteRenderer_ && pieces.PlankSprite(data_.plankType, holeScratch_, {s.x, s.y}, sprite))
        spriteRenderer_->SetSprite(std::move(sprite));
}

void PlankBehavior::Restyle(IPieceFactory& pieces) {
    Fetch();
    // A discarded plank has only default data, so its layer and type would ask for the wrong look.
    if (!spriteRenderer_ || !hasData_) return;
    Platform::Color color = pieces.GetLayerPlankColor(data_.plankLayer);
    const Vector3 s = transform().localScale();
    Sprite sprite;
    if (pieces.PlankSprite(data_.plankType, holeScratch_, {s.x, s.y}, sprite))
        spriteRenderer_->SetSprite(std::move(sprite));
    // The new tint takes over the current alpha, so a plank that is partly faded stays so, and its
    // outlines get the same alpha.
    color.a = spriteRenderer_->color().a;
    spriteRenderer_->SetColor(color);
    for (PlankHoleBehavior* hole : holes_)
        if (hole && hole->OutlineSprite()) hole->OutlineSprite()->SetColor(color);
}

void PlankBehavior::EnableColliders() {
    Fetch();
    for (Collider2D* c : colliders_)
        c->SetEnabled(true);
}

void PlankBehavior::DisableColliders() {
    Fetch();
    for (Collider2D* c : colliders_)
        c->SetEnabled(false);
    // Clears the velocity too, so the plank doesn't carry on with its old motion once it is
    // enabled again.
    if (rb_) rb_->ResetMotion();
}

void PlankBehavior::StartSimulation() {
    Fetch();
    if (rb_) rb_->SetSimulated(true);
}

void PlankBehavior::StopSimulation() {
    Fetch();
    if (rb_) rb_->SetSimulated(false);
}

// Pairs every collider of one plank with every collider of the other: three on each side make nine
// ignored pairs. CollideWithPlank undoes the same pairs.
void PlankBehavior::IgnorePlank(PlankBehavior& other) {
    other.Fetch();
    for (Collider2D* c : other.colliders_)
        IgnoreCollider(*c);
}

void PlankBehavior::CollideWithPlank(PlankBehavior& other) {
    other.Fetch();
    for (Collider2D* c : other.colliders_)
        StopIgnoringCollider(*c);
}

void PlankBehavior::IgnoreCollider(Collider2D& collider) {
    Fetch();
    for (Collider2D* mine : colliders_)
        Physics2D::IgnoreCollision(collider, *mine, true);
}

void PlankBehavior::StopIgnoringCollider(Collider2D& collider) {
    Fetch();
    for (Collider2D* mine : colliders_)
        Physics2D::IgnoreCollision(collider, *mine, false);
}

int PlankBehavior::OccupiedHoles() const {
    int n = 0;
    for (const PlankHoleBehavior* h : holes_)
        n += h->IsActive();
    return n;
}

// Also true for a plank that has no holes at all.
bool PlankBehavior::IsFlying() const {
    return OccupiedHoles() == 0;
}

// Turns the centre around the pivot and then the plank's own rotation by the same angle, keeping
// z. With the pivot at (0, 0), a centre at (1, 0) turned by 90 degrees goes to (0, 1).
void PlankBehavior::RotateAbout(Vector2 pivot, float degrees) {
    const Vector3 p = transform().position();
    const float a = degrees * DEG2RAD;
    const float c = std::cos(a), sn = std::sin(a);
    const Vector2 d{p.x - pivot.x, p.y - pivot.y};
    transform().SetPosition({pivot.x + d.x * c - d.y * sn, pivot.y + d.x * sn + d.y * c, p.z});
    transform().SetRotation(Quaternion::AngleAxis(degrees, {0, 0, 1}) * transform().rotation());
}

// Acts only when exactly one other hole is occupied, as that hole is the pivot. With none the
// plank has nothing to turn about. Snaps before 0.1 s of fixed time, or with the hole already
// within 0.05 of its target, leave the plank as it lies.
void PlankBehavior::OnHoleAboutToBeSnapped(PlankHoleBehavior* hole, Vector3 desired) {
    lastAlignmentSteps_ = 0;
    if (!hole || Time::fixedTime() < 0.1f) return;
    PlankHoleBehavior* pivot = nullptr;
    for (PlankHoleBehavior* h : holes_) {
        if (h == hole || !h->IsActive()) continue;
        if (pivot) return;  // held by two: nothing may turn
        pivot = h;
    }
    if (!pivot) return;
    float d = Distance2D(hole->Position(), desired);
    if (d < 0.05f) return;
    const Vector3 pv = pivot->Position();
    // Each step really turns the plank. A first step the wrong way makes the distance grow and so
    // reverses the search. The step goes 0.5, -0.25, 0.125, -0.0625, 0.03125, -0.015625, and the
    // search stops after that fifth reversal, being within 0.02.
    lastAlignmentSteps_ = AlignmentSearch(d, [&](float step) {
        RotateAbout({pv.x, pv.y}, step);
        return Distance2D(hole->Position(), desired);
    });
}

// Must run after the hole's flag is cleared, since the count decides everything: two or more
// screws hold the plank kinematic, while one or none leaves it dynamic.
void PlankBehavior::OnHoleUnscrewed() {
    const int n = OccupiedHoles();
    if (rb_) {
        rb_->SetKinematic(n > 1);
        // A kinematic body keeps whatever velocity it had; a held plank must stand still.
        if (n > 1) rb_->ResetMotion();
    }
    Handle<PlankBehavior> self(this);
    // The push waits a frame and counts again, because by then the plank may be gone, pooled or
    // pinned by another screw. Only a plank on exactly one screw gets it, in a random direction.
    Tween::NextFrame([self] {
        PlankBehavior* p = self.Get();
        if (!p || !p->gameObject().activeSelf() || p->OccupiedHoles() != 1 || !p->rb_) return;
        const float sign = Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
        p->rb_->AddTorque(SWING_TORQUE * sign, ForceMode2D::Force);
    });
}

void PlankBehavior::DestroyPlank() {
    // Raised before Discard, which wipes the data and holes, so listeners can still read them.
    Events<BoardEvent::PlankLeft>::Raise({this, true});
    Discard(false);
}

void PlankBehavior::Disable() {
    // Set before the event, so listeners already see the plank as being removed.
    isBeingDisabled_ = true;
    Events<BoardEvent::PlankLeft>::Raise({this, false});
    // The count may have ended the stage and taken this plank down already.
    if (!gameObject().activeSelf()) return;
    Handle<PlankBehavior> self(this);
    disableCase_ = Tween::DelayedCall(REMOVAL_DELAY, [self] {
        PlankBehavior* p = self.Get();
        if (!p || !p->gameObject().activeSelf()) return;
        p->Discard(true);
        AudioController::PlaySound(AudioController::AudioClips().plankComplete);
    });
}

// Returns the plank to its blank state. It raises no PlankLeft event, so a caller that wants the
// plank counted must raise it first.
void PlankBehavior::Discard(bool withParticle) {
    Fetch();
    if (withParticle) {
        Vector3 p = transform().position();
        // The plank is caught below the screen; the confetti starts at the screen's edge so it is seen.
        if (const Camera* cam = Camera::main()) {
            // With the camera at y 0 and a half height of 5, the bottom is -5, and a plank caught
            // at -9 gets its confetti at -5.5.
            const float bottom = cam->transform().position().y - cam->orthographicSize();
            p.y = std::max(p.y, bottom - 0.5f);
        }
        // Points the effect's up axis at (0, 10). From (0, -5.5) the angle is 90 - 90 = 0, so it
        // goes straight up; at the point itself there is no direction and it stays unturned.
        const Vector2 dir = Vector2{0, 10} - Vector2{p.x, p.y};
        Quaternion turn = Quaternion::Identity();
        if (dir.Magnitude() > 1e-5f)
            turn = Quaternion::AngleAxis(std::atan2(dir.y, dir.x) * RAD2DEG - 90.0f, {0, 0, 1});
        ParticlesController::PlayParticle("Confetti").SetPosition(p).SetRotation(turn);
    }
    // The holes let go without telling the plank, so no swing is started on a plank that is
    // leaving.
    for (PlankHoleBehavior* h : holes_)
        h->Discard();
    holes_.clear();
    // Taken off while screwed, it would otherwise pass through that screw when pooled into a later stage.
    ForgetIgnoredCollisions();
    data_ = PlankLevelData{};
    hasData_ = false;
    gameObject().SetActive(false);
    DisableColliders();
    StopSimulation();
    transform().SetPosition({0, 0, 0});
    // If the plank is discarded while Disable's delay still runs, the pending call must not
    // discard it a second time after reuse.
    TweenExtensions::KillActive(disableCase_);
    disableCase_ = nullptr;
    Handle<PlankBehavior> self(this);
    // The flag outlives this frame, so code that asks later in the same frame still sees the
    // removal.
    Tween::NextFrame([self] {
        if (PlankBehavior* p = self.Get()) p->isBeingDisabled_ = false;
    });
}

bool PlankBehavior::DoesPointOverlapsCollider(Vector2 point) const {
    for (Collider2D* c : colliders_)
        if (c->OverlapPoint(point)) return true;
    return false;
}

Vector3 PlankBehavior::Position() const {
    return transform().position();
}

int PlankBehavior::SortingOrder() const {
    return spriteRenderer_ ? spriteRenderer_->sortingOrder() : 0;
}

Platform::Color PlankBehavior::Color() const {
    return spriteRenderer_ ? spriteRenderer_->color() : Platform::Color::White();
}

}  // namespace Tallowick
