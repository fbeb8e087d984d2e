// Reading the live board's pieces into a snapshot: shapes as the physics world built them, so that the
// simulation moves the very bodies the game does.
#include "boardsim/BoardSnapshot.h"

#include <algorithm>
#include <cmath>

#include "board/BaseHoleBehavior.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/PlanksCatcherBehavior.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "boardsim/BoardRules.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Tallowick {

using namespace Platform;

namespace {

// Capture and the stillness test both use this one check, so they agree on which planks count. A
// null pointer gives false, and callers may use `Rigidbody()` unchecked once it has returned true.
bool OnBoard(const PlankBehavior* p) {
    return p && p->gameObject().activeSelf() && !p->IsBeingDisabled() && p->Rigidbody();
}

// Radians, from -pi to pi. A quarter turn has x = y = 0 and z = w = 0.7071, which gives atan2(1,
// 0), about 1.571.
float PlaneAngle(const Transform& t) {
    const Quaternion q = t.rotation();
    // The turn about the axis out of the board, as the physics world reads it.
    return std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.y * q.y + q.z * q.z));
}

// Undoes the body's pose: first its offset, then its turn, by rotating through -angle. With the
// origin at (1, 0) and a quarter turn, the world point (1, 2) becomes (2, 0). Scale is not undone,
// so lengths stay in world units.
Vector2 IntoFrame(Vector2 world, Vector2 origin, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const Vector2 d{world.x - origin.x, world.y - origin.y};
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

PlankLayout LayoutOf(const PlankBehavior& plank) {
    PlankLayout l;
    l.layer = plank.Layer();
    const Rigidbody2D* rb = plank.Rigidbody();
    if (rb) {
        l.mass = rb->mass();
        l.gravityScale = rb->gravityScale();
        l.drag = rb->drag();
        l.angularDrag = rb->angularDrag();
    }
    std::vector<ColliderShape> pieces;
    bool first = true;
    for (const Collider2D* c : plank.Colliders()) {
        // Triggers collide with nothing, so they must not become solid pieces.
        if (c->isTrigger()) continue;
        // A plank has one friction and one restitution in the layout, taken from its first solid
        // collider.
        if (first) {
            l.friction = c->friction();
            l.restitution = c->bounciness();
            first = false;
        }
        c->BuiltShapes(pieces);
        l.shapes.insert(l.shapes.end(), pieces.begin(), pieces.end());
    }
    const Vector3 at = plank.transform().position();
    const float angle = PlaneAngle(plank.transform());
    for (const PlankHoleBehavior* h : plank.Holes()) {
        const Vector3 p = h->Position();
        // Pushed in the order of `Holes()`, because `PlankHoleRef::hole` is an index into that
        // same order.
        l.holes.push_back(IntoFrame({p.x, p.y}, {at.x, at.y}, angle));
    }
    return l;
}

}  // namespace

BoardSnapshot CaptureBoard(const StageLoader& loader) {
    BoardSnapshot snap;
    if (!loader.StageLoaded()) return snap;
    auto layout = std::make_shared<BoardLayout>();
    const auto& planks = loader.Planks();
    const auto& holes = loader.BaseHoles();

    // With no base holes the layout keeps its default radii. Otherwise the first hole speaks for
    // all of them.
    if (!holes.empty()) {
        layout->baseHoleRadius = holes.front()->ColliderRadius();
        layout->moveQueryRadius = holes.front()->PhysicsRadius();
    }
    bool plankHoleSeen = false, screwSeen = false;
    for (std::size_t i = 0; i < planks.size(); ++i) {
        const PlankBehavior* p = planks[i];
        const bool on = OnBoard(p);
        // A plank off the board still takes an empty slot, so that layout indices match the
        // loader's. With three planks and the middle one gone, the layout has three entries, the
        // poses name planks 0 and 2, and `planksRemoved` is 1.
        layout->planks.push_back(on ? LayoutOf(*p) : PlankLayout{});
        if (!on) {
            ++snap.planksRemoved;
            continue;
        }
        if (!plankHoleSeen && !p->Holes().empty() && p->Holes().front()->Collider()) {
            layout->plankHoleRadius = p->Holes().front()->Collider()->radius();
            plankHoleSeen = true;
        }
        const Transform& t = p->transform();
        PlankPose pose;
        pose.plank = static_cast<int>(i);
        pose.position = t.position().XY();
        pose.angle = PlaneAngle(t);
        pose.velocity = p->Rigidbody()->velocity();
        // The rigidbody turns in degrees per second and the pose in radians: 90 becomes about
        // 1.571.
        pose.angularVelocity = p->Rigidbody()->angularVelocity() * DEG2RAD;
        pose.kinematic = p->Rigidbody()->isKinematic();
        pose.asleep = p->Rigidbody()->isInWorld() && !p->Rigidbody()->IsAwake();
        snap.planks.push_back(pose);
    }
    for (const BaseHoleBehavior* h : holes)
        snap.baseHoles.push_back(h->Position().XY());

    for (const ScrewBehavior* s : loader.Screws()) {
        if (!s->gameObject().activeSelf()) continue;
        ScrewPlace place;
        place.baseHole = -1;
        for (HoleBehavior* h : s->ConnectedHoles()) {
            if (!h) continue;
            if (auto* base = dynamic_cast<BaseHoleBehavior*>(h)) {
                const auto it = std::find(holes.begin(), holes.end(), base);
                if (it != holes.end()) place.baseHole = static_cast<int>(it - holes.begin());
            } else if (auto* ph = dynamic_cast<PlankHoleBehavior*>(h)) {
                const PlankBehavior* owner = ph->Plank();
                const auto pit = std::find(planks.begin(), planks.end(), owner);
                // Pins through a plank that is off the board are dropped, so each reference kept
                // names a plank that has a pose in the snapshot.
                if (!owner || pit == planks.end() || !OnBoard(owner)) continue;
                const auto& own = owner->Holes();
                const auto hit = std::find(own.begin(), own.end(), ph);
                if (hit == own.end()) continue;
                place.through.push_back(
                    {static_cast<int>(pit - planks.begin()), static_cast<int>(hit - own.begin())});
            }
        }
        // A screw in no known base hole is left out, so an index into `snap.screws` may differ
        // from one into the loader's screws.
        if (place.baseHole < 0) continue;
        if (!screwSeen) {
            if (const auto* circle = dynamic_cast<const CircleCollider2D*>(s->Collider())) {
                layout->screwRadius = circle->radius();
                layout->screwFriction = circle->friction();
                layout->screwRestitution = circle->bounciness();
                screwSeen = true;
            }
        }
        snap.screws.push_back(std::move(place));
    }

    if (const PhysicsWorld* world = PhysicsWorld::Current()) {
        layout->gravity = world->gravity();
        layout->velocityIterations = world->velocityIterations();
        layout->positionIterations = world->positionIterations();
    }
    if (const PlanksCatcherBehavior* catcher = PlanksCatcherBehavior::Latest()) {
        layout->catcherMin = catcher->RegionMin();
        layout->catcherMax = catcher->RegionMax();
    }
    const float flight = GameData::Current().screwMovementDuration;
    // Rounded up to whole frames at 60 a second. The small subtraction keeps float error from
    // adding a frame: a product of 12.0005 gives 12, not 13, while 0.21 s gives 12.6 and so 13.
    layout->screwFlightFrames = std::max(0, static_cast<int>(std::ceil(flight * 60.0f - 1e-3f)));
    // The layout becomes const here and is shared by every copy of the snapshot, so it has to be
    // filled in before this.
    snap.layout = std::move(layout);
    return snap;
}

bool LiveBoardStill(const StageLoader& loader) {
    if (!loader.StageLoaded()) return false;
    for (const ScrewBehavior* s : loader.Screws())
        if (s && s->gameObject().activeSelf() && s->IsFlying()) return false;
    for (const PlankBehavior* p : loader.Planks()) {
        if (!OnBoard(p)) continue;
        const Rigidbody2D* rb = p->Rigidbody();
        if (rb->velocity().Magnitude() > BoardRules::REST_SPEED) return false;
        // Compared in degrees per second, as the rigidbody gives it, unlike the radians in
        // `PlankPose`. A speed exactly at the limit counts as still.
        if (std::fabs(rb->angularVelocity()) > BoardRules::REST_TURN) return false;
    }
    return true;
}

}  // namespace Tallowick
