// The board's rules on a world of its own. Each rule follows the live piece it stands for: the move test
// (MoveRule and the tap routing's circle), a screw's move (ScrewBehavior::ChangeHoles), the pins and the
// kinematic hold (PlankHoleBehavior, PlankBehavior::OnHoleUnscrewed), the catcher.
#include "boardsim/BoardSimulation.h"

#include <algorithm>
#include <cmath>

#include "board/BaseHoleBehavior.h"
#include "board/MoveRule.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "boardsim/BoardRules.h"
#include "platform/physics/SimWorld.h"

namespace Tallowick {

using namespace Platform;

namespace {

using namespace BoardRules;
// The board's depths: pieces nearer the viewer have the smaller z.
constexpr float SCREW_Z = 0.0f;

// Turns `v` counterclockwise by `angle` in radians, as the world's body angles are: (1, 0) turned
// by a quarter becomes (0, 1).
Vector2 Rotate(Vector2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Compares squares to spare the root. The bound is strict, so circles that just touch don't count
// as overlapping.
bool Within(Vector2 a, Vector2 b, float reach) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < reach * reach;
}

// Advances `state` as it draws, so a run of pushes is fixed by the seed and by how many draws came
// before.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

BoardSimulation::BoardSimulation(uint64_t seed) : rng_(seed) {}

BoardSimulation::~BoardSimulation() = default;

// `Restore` leaves the generator alone, so a caller that needs a repeatable run reseeds as well;
// otherwise the draws go on from the previous run.
void BoardSimulation::Reseed(uint64_t seed) {
    rng_ = seed;
}

// Builds a new world from the snapshot in a fixed order: planks, then screws with their pins, then
// sleep. Waiting pushes, counters, scripted signs and the hole watch are cleared, so a script or a
// watch has to be set after this call. An invalid snapshot leaves no world, and returns false; the
// methods that need the world test for that.
bool BoardSimulation::Restore(const BoardSnapshot& snapshot) {
    snap_ = snapshot;
    planks_.clear();
    onBoard_.clear();
    screwBodies_.clear();
    pushes_.clear();
    frame_ = restFrames_ = flightFrames_ = 0;
    watchReach_ = 0;
    approached_.clear();
    scriptSigns_ = pushSigns_ = 0;
    scriptLeft_ = pushesGiven_ = 0;
    if (!snapshot.Valid()) {
        world_.reset();
        return false;
    }
    const BoardLayout& layout = *snap_.layout;
    world_ = std::make_unique<SimWorld>(layout.gravity, layout.velocityIterations, layout.positionIterations);
    planks_.resize(layout.planks.size());
    onBoard_.assign(layout.planks.size(), false);
    for (const PlankPose& pose : snap_.planks) {
        // A pose for a plank the layout doesn't have is skipped. A plank without a pose keeps its
        // slot with `onBoard_` false, so plank indices stay those of the layout.
        if (pose.plank < 0 || pose.plank >= static_cast<int>(layout.planks.size())) continue;
        const PlankLayout& l = layout.planks[static_cast<std::size_t>(pose.plank)];
        SimWorld::Body b;
        b.motion = pose.kinematic ? SimWorld::Motion::Kinematic : SimWorld::Motion::Dynamic;
        b.position = pose.position;
        b.angle = pose.angle;
        b.velocity = pose.velocity;
        b.angularVelocity = pose.angularVelocity;
        b.mass = l.mass;
        b.gravityScale = l.gravityScale;
        b.linearDamping = l.drag;
        b.angularDamping = l.angularDrag;
        b.friction = l.friction;
        b.restitution = l.restitution;
        b.group = l.layer;
        Plank& p = planks_[static_cast<std::size_t>(pose.plank)];
        p.body = world_->AddBody(b, l.shapes);
        // One slot per hole, -1 for no pin. The screws below fill in theirs, and `Occupied` counts
        // them.
        p.pins.assign(l.holes.size(), -1);
        onBoard_[static_cast<std::size_t>(pose.plank)] = true;
    }
    ColliderShape screwShape;
    screwShape.kind = ColliderShape::Kind::Circle;
    screwShape.radius = layout.screwRadius;
    for (ScrewPlace& screw : snap_.screws) {
        SimWorld::Body b;
        b.motion = SimWorld::Motion::Static;
        b.position = HolePosition(screw.baseHole);
        b.friction = layout.screwFriction;
        b.restitution = layout.screwRestitution;
        b.group = SimWorld::SHARED_GROUP;
        const int body = world_->AddBody(b, {&screwShape, 1});
        screwBodies_.push_back(body);
        // Links to absent planks or holes go before any pin is made, since the loop below indexes
        // without checks. The range tests stand first so that the lookups after them stay in
        // bounds.
        std::erase_if(screw.through, [&](const PlankHoleRef& r) {
            return r.plank < 0 || r.plank >= static_cast<int>(planks_.size()) || !onBoard_[static_cast<std::size_t>(r.plank)] ||
                   r.hole < 0 || r.hole >= static_cast<int>(planks_[static_cast<std::size_t>(r.plank)].pins.size());
        });
        // A pinned plank overlaps its screw, so their contact is turned off or it would push
        // against the pin. The pin goes where the plank's hole is now, not at the screw's centre,
        // so a small offset between the two is kept instead of being pulled straight.
        for (const PlankHoleRef& r : screw.through) {
            Plank& p = planks_[static_cast<std::size_t>(r.plank)];
            world_->IgnorePair(p.body, body, true);
            p.pins[static_cast<std::size_t>(r.hole)] = world_->Pin(p.body, HoleWorld(r.plank, r.hole));
        }
    }
    // Last, as pins and filters wake what they touch.
    for (const PlankPose& pose : snap_.planks)
        if (pose.asleep && pose.plank >= 0 && pose.plank < static_cast<int>(planks_.size()))
            world_->Sleep(planks_[static_cast<std::size_t>(pose.plank)].body);
    // From here the world holds the poses; `Snapshot` reads them back from it. Holes, screws and
    // the removed count go on living in `snap_`.
    snap_.planks.clear();
    return true;
}

// Waiting pushes, the screw's flight and rest counts and the generator are not in the snapshot. A
// board restored from it starts with no push due and no screw in flight, so it is best taken once
// a move's pushes have been given.
BoardSnapshot BoardSimulation::Snapshot() const {
    BoardSnapshot out;
    out.layout = snap_.layout;
    out.baseHoles = snap_.baseHoles;
    out.screws = snap_.screws;
    out.planksRemoved = snap_.planksRemoved;
    if (!world_) return out;
    for (std::size_t i = 0; i < planks_.size(); ++i) {
        if (!onBoard_[i]) continue;
        const int b = planks_[i].body;
        out.planks.push_back({static_cast<int>(i), world_->Position(b), world_->Angle(b), world_->Velocity(b),
                              world_->AngularVelocity(b), world_->GetMotion(b) == SimWorld::Motion::Kinematic,
                              !world_->IsAwake(b)});
    }
    return out;
}

// An index out of range gives a default vector, not an error, so callers that must tell the
// difference check the index first.
Vector2 BoardSimulation::HolePosition(int hole) const {
    return hole >= 0 && hole < HoleCount() ? snap_.baseHoles[static_cast<std::size_t>(hole)] : Vector2{};
}

// The hole's place on the plank, turned and moved with the body: with the plank at (2, 1) and
// turned a quarter, a hole at (1, 0) is at (2, 2). The plank must still be on the board, as its
// body is read unchecked.
Vector2 BoardSimulation::HoleWorld(int plank, int hole) const {
    const int b = planks_[static_cast<std::size_t>(plank)].body;
    const Vector2 local = snap_.layout->planks[static_cast<std::size_t>(plank)].holes[static_cast<std::size_t>(hole)];
    return world_->Position(b) + Rotate(local, world_->Angle(b));
}

// The index found also serves for `screwBodies_`, which `Restore` fills in the order of the
// screws.
int BoardSimulation::ScrewIn(int hole) const {
    for (std::size_t i = 0; i < snap_.screws.size(); ++i)
        if (snap_.screws[i].baseHole == hole) return static_cast<int>(i);
    return -1;
}

bool BoardSimulation::HoleHasScrew(int hole) const {
    return hole >= 0 && hole < HoleCount() && ScrewIn(hole) >= 0;
}

// The count decides how a plank behaves: with none it can be caught, with one it swings and takes
// a push, with more `OnUnscrewed` holds it still.
int BoardSimulation::Occupied(int plank) const {
    const auto& pins = planks_[static_cast<std::size_t>(plank)].pins;
    return static_cast<int>(std::count_if(pins.begin(), pins.end(), [](int p) { return p >= 0; }));
}

// Collects what a tap circle at the hole touches, sorts it front to back and checks that a screw
// could pass through all of it. On true, `holes` lists the holes to pass from front to back; on
// false it may be partly filled and must not be used.
bool BoardSimulation::FindMove(int to, std::vector<Hole>& holes) const {
    holes.clear();
    if (!world_ || to < 0 || to >= HoleCount() || ScrewIn(to) >= 0) return false;
    const BoardLayout& layout = *snap_.layout;
    const Vector2 t = HolePosition(to);
    const float r = layout.moveQueryRadius;
    // What the tap routing's circle finds there, by depth; equal depths keep this order.
    struct Piece {
        float z;
        int order;
        int kind;  // 0: base hole, 1: plank hole, 2: plank, 3: anything else
        Hole hole;
    };
    std::vector<Piece> pieces;
    int order = 0;
    for (int i = 0; i < HoleCount(); ++i)
        if (Within(HolePosition(i), t, r + layout.baseHoleRadius))
            pieces.push_back({BaseHoleBehavior::Z, order++, 0, {HolePosition(i), BaseHoleBehavior::Z, -1, i}});
    for (std::size_t i = 0; i < planks_.size(); ++i) {
        if (!onBoard_[i]) continue;
        const int p = static_cast<int>(i);
        const float z = PlankBehavior::DepthOfLayer(layout.planks[i].layer);
        if (world_->OverlapsCircle(planks_[i].body, t, r)) pieces.push_back({z, order++, 2, {{}, z, p, 0}});
        for (int h = 0; h < static_cast<int>(planks_[i].pins.size()); ++h) {
            const Vector2 at = HoleWorld(p, h);
            const float hz = z + PlankHoleBehavior::Z_OFFSET;
            if (Within(at, t, r + layout.plankHoleRadius)) pieces.push_back({hz, order++, 1, {at, hz, p, h}});
        }
    }
    for (const ScrewPlace& s : snap_.screws)
        if (Within(HolePosition(s.baseHole), t, r + layout.screwRadius))
            pieces.push_back({SCREW_Z, order++, 3, {}});
    // `std::sort` may reorder equals, so the insertion count breaks ties and the same board gives
    // the same answer.
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; });
    // The nearest piece must be a hole. A plank's solid part or a screw in front takes the tap
    // instead.
    if (pieces.empty() || pieces.front().kind > 1) return false;
    std::vector<int> planksSeen;
    for (const Piece& piece : pieces) {
        if (piece.kind <= 1) holes.push_back(piece.hole);
        if (piece.kind == 2 && std::find(planksSeen.begin(), planksSeen.end(), piece.hole.plank) == planksSeen.end())
            planksSeen.push_back(piece.hole.plank);
    }
    // One hole per plank touched, plus the base hole. Two planks need three holes; a plank
    // covering the spot with no hole there gives one hole against the two needed and is refused; a
    // bare base hole passes with one against one.
    if (holes.size() != planksSeen.size() + 1) return false;
    // The last hole is the deepest, and the others must line up with it.
    const Vector2 target = holes.back().at;
    return std::all_of(holes.begin(), holes.end(), [&](const Hole& h) {
        return MoveRule::HolesLineUp({h.at.x, h.at.y, 0}, {target.x, target.y, 0});
    });
}

bool BoardSimulation::AcceptsScrew(int hole) const {
    std::vector<Hole> holes;
    return FindMove(hole, holes);
}

// Whether a hole takes a screw doesn't depend on which screw, so the holes are tested once and
// paired with each screw: screws in 0 and 1 with 4 and 5 free give (0,4), (0,5), (1,4), (1,5). An
// occupied hole is never free, so no move goes back to its own hole.
std::vector<std::pair<int, int>> BoardSimulation::CandidateMoves() const {
    std::vector<std::pair<int, int>> out;
    std::vector<int> free;
    for (int i = 0; i < HoleCount(); ++i)
        if (AcceptsScrew(i)) free.push_back(i);
    for (int from = 0; from < HoleCount(); ++from) {
        if (!HoleHasScrew(from)) continue;
        for (int to : free)
            out.emplace_back(from, to);
    }
    return out;
}

// Expects the pin to be cleared already, so the count is of the pins that remain. The push is
// queued whatever that count is; `Step` decides when it falls due.
void BoardSimulation::OnUnscrewed(int plank) {
    const int n = Occupied(plank);
    const int b = planks_[static_cast<std::size_t>(plank)].body;
    world_->SetMotion(b, n > 1 ? SimWorld::Motion::Kinematic : SimWorld::Motion::Dynamic);
    // A kinematic body keeps travelling at the speed it has, so the speed is cleared to hold the
    // plank in place.
    if (n > 1) world_->SetVelocity(b, {}, 0);
    // The live plank's push waits for the next frame's update, so it acts on the step after that.
    pushes_.push_back({plank, 1});
}

// Swings the plank about its one other pin until the hole meets the screw. With no other pin it is
// left where it is, and a gap below 0.05 is left to the pin.
void BoardSimulation::Align(int plank, int hole, Vector2 desired) {
    const auto& pins = planks_[static_cast<std::size_t>(plank)].pins;
    int pivot = -1;
    for (int h = 0; h < static_cast<int>(pins.size()); ++h) {
        if (h == hole || pins[static_cast<std::size_t>(h)] < 0) continue;
        if (pivot >= 0) return;  // held by two: nothing may turn
        pivot = h;
    }
    if (pivot < 0) return;
    const float d = Vector2::Distance(HoleWorld(plank, hole), desired);
    if (d < 0.05f) return;
    const int b = planks_[static_cast<std::size_t>(plank)].body;
    const Vector2 pv = HoleWorld(plank, pivot);
    const Vector2 local = snap_.layout->planks[static_cast<std::size_t>(plank)].holes[static_cast<std::size_t>(hole)];
    Vector2 at = world_->Position(b);
    float angle = world_->Angle(b);
    // The search hands over steps in degrees. They add up in `at` and `angle`, and the distance
    // left is returned after each; the body itself is moved once, at the end.
    PlankBehavior::AlignmentSearch(d, [&](float step) {
        const float a = step * DEG2RAD;
        at = pv + Rotate(at - pv, a);
        angle += a;
        return Vector2::Distance(at + Rotate(local, angle), desired);
    });
    world_->SetPose(b, at, angle);
}

// Everything is checked before anything changes, so a refused move leaves the board as it was. The
// test runs with the screw still in its old hole, as the tap finds it.
bool BoardSimulation::Move(int from, int to) {
    const int s = ScrewIn(from);
    std::vector<Hole> holes;
    if (s < 0 || !FindMove(to, holes)) return false;
    ScrewPlace& screw = snap_.screws[static_cast<std::size_t>(s)];
    const int screwBody = screwBodies_[static_cast<std::size_t>(s)];
    const std::vector<PlankHoleRef> was = std::move(screw.through);
    screw.through.clear();
    for (const PlankHoleRef& r : was) {
        Plank& p = planks_[static_cast<std::size_t>(r.plank)];
        if (!onBoard_[static_cast<std::size_t>(r.plank)]) continue;
        world_->Unpin(p.pins[static_cast<std::size_t>(r.hole)]);
        p.pins[static_cast<std::size_t>(r.hole)] = -1;
        // The screw keeps the same body at its new hole, so contact has to come back or the plank
        // would pass through it there.
        world_->IgnorePair(p.body, screwBody, false);
        OnUnscrewed(r.plank);
    }
    const Vector2 target = HolePosition(to);
    screw.baseHole = to;
    world_->SetPose(screwBody, target, 0);
    // The base hole has plank -1 and needs no pin. For a plank, `Align` must come before `Pin`,
    // because the pin fixes the hole where it stands at that moment.
    for (const Hole& h : holes) {
        if (h.plank < 0) continue;
        Plank& p = planks_[static_cast<std::size_t>(h.plank)];
        world_->IgnorePair(p.body, screwBody, true);
        Align(h.plank, h.index, target);
        p.pins[static_cast<std::size_t>(h.index)] = world_->Pin(p.body, HoleWorld(h.plank, h.index));
        screw.through.push_back({h.plank, h.index});
    }
    // The body is already at the new hole; the flight count just keeps `IsAtRest` false until the
    // screw would have landed.
    flightFrames_ = snap_.layout->screwFlightFrames;
    restFrames_ = 0;
    return true;
}

// A plank that still hangs on a pin is left alone even when it dips into the catcher's box. Once
// removed, its body must not be read again, which is why loops over the planks test `onBoard_`
// first.
void BoardSimulation::Catch() {
    const BoardLayout& layout = *snap_.layout;
    for (std::size_t i = 0; i < planks_.size(); ++i) {
        if (!onBoard_[i] || Occupied(static_cast<int>(i)) > 0) continue;
        if (!world_->OverlapsBox(planks_[i].body, layout.catcherMin, layout.catcherMax)) continue;
        world_->RemoveBody(planks_[i].body);
        onBoard_[i] = false;
        ++snap_.planksRemoved;
    }
}

// The order within a frame matters: torque goes in before the step it acts on, planks are caught
// after it, and the rest count reads the speeds that result.
void BoardSimulation::Step(int frames) {
    if (!world_) return;
    for (int f = 0; f < frames; ++f) {
        for (std::size_t i = 0; i < pushes_.size();) {
            Push& push = pushes_[i];
            // A push queued with a wait of 1 is passed over in the first frame, which brings it to
            // 0, and given in the second. The index stays put after an erase, since the next push
            // moves into its place.
            if (push.wait-- > 0) {
                ++i;
                continue;
            }
            // Judged now and not when queued: a plank pinned again by the same move, or left with
            // no pin, gets no push.
            if (onBoard_[static_cast<std::size_t>(push.plank)] && Occupied(push.plank) == 1) {
                float sign = 0;
                // Scripted signs come first, lowest bit first: bits 01 with two left give +1, then
                // -1. After them a forced sign is used, and failing that a draw; the generator
                // doesn't advance for the first two.
                if (scriptLeft_ > 0) {
                    sign = (scriptSigns_ & 1u) != 0 ? 1.0f : -1.0f;
                    scriptSigns_ >>= 1;
                    --scriptLeft_;
                } else {
                    sign = forcedPush_ != 0             ? static_cast<float>(forcedPush_)
                           : (SplitMix(rng_) & 1) == 0 ? 1.0f
                                                       : -1.0f;
                }
                // The mask has room for 32 signs. Later pushes are still counted, but a shift that
                // far would be undefined.
                if (pushesGiven_ < 32 && sign > 0) pushSigns_ |= 1u << pushesGiven_;
                ++pushesGiven_;
                world_->AddTorque(planks_[static_cast<std::size_t>(push.plank)].body, PlankBehavior::SWING_TORQUE * sign);
            }
            pushes_.erase(pushes_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        world_->Step(FRAME);
        Catch();
        if (watchReach_ > 0) MarkApproached(true);
        if (flightFrames_ > 0) --flightFrames_;
        ++frame_;
        restFrames_ = IsAtRest() ? restFrames_ + 1 : 0;
    }
}

// Held planks count too, and sleep isn't asked for, just low speed. A board with no planks is at
// rest once no screw is in flight.
bool BoardSimulation::IsAtRest() const {
    if (!world_ || flightFrames_ > 0) return false;
    for (std::size_t i = 0; i < planks_.size(); ++i) {
        if (!onBoard_[i]) continue;
        const int b = planks_[i].body;
        if (world_->Velocity(b).Magnitude() > REST_SPEED) return false;
        if (std::fabs(world_->AngularVelocity(b) * RAD2DEG) > REST_TURN) return false;
    }
    return true;
}

// Rest seen before the call doesn't count. With a flight of 20 frames, the 20th step ends it and
// is the first at rest, so the twelfth in a row is step 31, even when `minFrames` is 24. A cleared
// stage also ends the wait, though not before `minFrames`.
bool BoardSimulation::Settle(int minFrames, int maxFrames) {
    restFrames_ = 0;
    return BoardRules::Settle(minFrames, maxFrames, [this](int n) { Step(n); },
                              [this] { return StageComplete() || restFrames_ >= REST_FRAMES; });
}

// Steps while a plank is slow yet awake. One that moves faster isn't waited for, so the board may
// still be moving on return.
void BoardSimulation::SleepResting() {
    const auto restingAwake = [this] {
        for (std::size_t i = 0; i < planks_.size(); ++i) {
            if (!onBoard_[i]) continue;
            const int b = planks_[i].body;
            if (world_->IsAwake(b) && world_->GetMotion(b) == SimWorld::Motion::Dynamic &&
                RestingAwake(world_->Velocity(b).Magnitude(), world_->AngularVelocity(b) * RAD2DEG))
                return true;
        }
        return false;
    };
    for (int i = 0; world_ && i < MAX_SLEEP_FRAMES && restingAwake(); ++i)
        Step(1);
}

// Counts planks removed before the snapshot too, as that number is carried along in it.
bool BoardSimulation::StageComplete() const {
    return snap_.Valid() && snap_.planksRemoved >= snap_.PlankCount();
}

int BoardSimulation::PlanksLeft() const {
    return static_cast<int>(std::count(onBoard_.begin(), onBoard_.end(), true));
}

// True when taking the screw out can stir nothing: it pins no plank, no push is due, and all
// planks sleep clear of it. A single plank awake anywhere refuses, since it would move on during
// the wait.
bool BoardSimulation::ScrewMovesAlone(int hole) const {
    const int s = ScrewIn(hole);
    if (!world_ || s < 0 || !snap_.screws[static_cast<std::size_t>(s)].through.empty() || !pushes_.empty()) return false;
    // A plank resting on it would be let go.
    const float reach = snap_.layout->screwRadius + 0.05f;
    for (std::size_t i = 0; i < planks_.size(); ++i) {
        if (!onBoard_[i]) continue;
        const int b = planks_[i].body;
        if (world_->IsAwake(b) || world_->OverlapsCircle(b, HolePosition(hole), reach)) return false;
    }
    return true;
}

// A single hole means, by the count in `FindMove`, that no plank lies over the spot.
bool BoardSimulation::HoleIsBare(int hole) const {
    std::vector<Hole> holes;
    return FindMove(hole, holes) && holes.size() == 1;
}

// Weaker than `ScrewMovesAlone`: planks may be awake or close by, so the caller has to watch the
// holes over the wait before it relies on this.
bool BoardSimulation::ScrewPinsNothing(int hole) const {
    const int s = ScrewIn(hole);
    return world_ && s >= 0 && snap_.screws[static_cast<std::size_t>(s)].through.empty() && pushes_.empty();
}

// Sets the same counters as `Move`, so `Settle` afterwards measures the wait a real move would get
// while the board itself is untouched.
void BoardSimulation::PassMove() {
    if (!world_) return;
    flightFrames_ = snap_.layout->screwFlightFrames;
    restFrames_ = 0;
}

// The first look takes in sleeping planks, since `Step` then looks at those awake. A reach of zero
// or less turns the watch off.
void BoardSimulation::WatchHoles(float reach) {
    watchReach_ = world_ ? std::max(0.0f, reach) : 0.0f;
    approached_.assign(static_cast<std::size_t>(HoleCount()), false);
    if (watchReach_ > 0) MarkApproached(false);
}

// Marks are added and not taken back, so they cover the whole wait. The reach grows by the plank's
// travel: at 3 units/s, turning at 2 rad/s with its far point 1.5 away, a frame of 1/60 s adds (3
// + 3) / 60 = 0.1.
void BoardSimulation::MarkApproached(bool awakeOnly) {
    for (std::size_t i = 0; i < planks_.size(); ++i) {
        if (!onBoard_[i]) continue;
        const int b = planks_[i].body;
        if (awakeOnly && !world_->IsAwake(b)) continue;
        // With room for what its fastest point covers in a frame: it is looked at once a frame.
        const float travel =
            (world_->Velocity(b).Magnitude() + std::fabs(world_->AngularVelocity(b)) * world_->Reach(b)) * FRAME;
        for (int h = 0; h < HoleCount(); ++h)
            if (!approached_[static_cast<std::size_t>(h)] && world_->OverlapsCircle(b, HolePosition(h), watchReach_ + travel))
                approached_[static_cast<std::size_t>(h)] = true;
    }
}

// Must match `Key` number for number, as the search compares keys from both. Screws in 7 and 2 and
// plank 0 at (1.23, -0.5) turned 90 degrees give 2, 7, -1, 0, 12, -5, 15. Holes come out in rising
// order whatever the order of the screws; planks keep the snapshot's order, which `Snapshot`
// writes by index.
std::vector<int> BoardSimulation::KeyOf(const BoardSnapshot& board) {
    std::vector<int> key;
    std::vector<bool> screwed(board.baseHoles.size(), false);
    for (const ScrewPlace& s : board.screws)
        if (s.baseHole >= 0 && s.baseHole < static_cast<int>(screwed.size())) screwed[static_cast<std::size_t>(s.baseHole)] = true;
    for (std::size_t i = 0; i < screwed.size(); ++i)
        if (screwed[i]) key.push_back(static_cast<int>(i));
    // Ends the list of holes, which varies in length, so that a plank's index can't be read as one
    // more screw.
    key.push_back(-1);
    if (!board.Valid()) return key;
    for (const PlankPose& p : board.planks)
        AppendPlank(key, p.plank, p.position, p.angle * RAD2DEG);
    return key;
}

// Says which holes are filled but not by which screw, so boards that differ by swapped screws
// count as one. Speeds and sleep are left out, which suits settled boards.
std::vector<int> BoardSimulation::Key() const {
    std::vector<int> key;
    for (int i = 0; i < HoleCount(); ++i)
        if (ScrewIn(i) >= 0) key.push_back(i);
    key.push_back(-1);
    if (!world_) return key;
    for (std::size_t i = 0; i < planks_.size(); ++i)
        if (onBoard_[i])
            AppendPlank(key, static_cast<int>(i), world_->Position(planks_[i].body),
                        world_->Angle(planks_[i].body) * RAD2DEG);
    return key;
}

}  // namespace Tallowick
