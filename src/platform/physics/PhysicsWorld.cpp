// The world's step, synchronisation, contact filtering, pins, trigger reports and queries.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/util/Log.h"

namespace Platform {

using namespace PhysicsInternal;

namespace PhysicsInternal {

// Finding a world rearms the message, so losing a later world is logged again.
bool RequireWorld(const char* what) {
    static bool warned = false;
    if (PhysicsWorld::Current()) {
        warned = false;
        return true;
    }
    if (!warned) Log::Error("[Physics]: {} needs a PhysicsWorld; make one right after the App.", what);
    warned = true;
    return false;
}

}  // namespace PhysicsInternal

// Box2D calls these inside its step: they only read and record, never change the world.
class PhysicsWorld::Callbacks : public b2ContactFilter,
                                public b2ContactListener,
                                public b2DestructionListener {
public:
    explicit Callbacks(PhysicsWorld& w) : w_(w) {}

    // A fixture without a collider behind it is not filtered out.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        return !a || !b || w_.ShouldCollide(*a, *b);
    }
    void BeginContact(b2Contact* c) override { Sensor(c, true); }
    void EndContact(b2Contact* c) override { Sensor(c, false); }
    // Box2D reports joints and fixtures here when they go down with their body, not when they are
    // destroyed directly.
    void SayGoodbye(b2Joint* joint) override { w_.OnJointGone(joint); }
    void SayGoodbye(b2Fixture* fixture) override { w_.OnFixtureGone(fixture); }

private:
    // Contacts between two solid shapes are not reported, nor are two pieces of the same collider.
    void Sensor(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (a && b && a != b) w_.OnSensorContact(*a, *b, begin);
    }

    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(App& app) {
    assert(!current_ && "one PhysicsWorld at a time");
    current_ = this;
    layerMasks_.fill(ALL_LAYERS);
    // Made before the world, which keeps plain pointers to it.
    callbacks_ = std::make_unique<Callbacks>(*this);
    world_ = std::make_unique<b2World>(ToB2(gravity_));
    world_->SetContactFilter(callbacks_.get());
    world_->SetContactListener(callbacks_.get());
    world_->SetDestructionListener(callbacks_.get());
    // A default body definition is static, so this body does not move; hinge pins are anchored to
    // it.
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
    events_.reserve(64);
    delivering_.reserve(64);
    receivers_.reserve(16);
    triggerPairs_.reserve(64);
    sortScratch_.reserve(64);
    // The App keeps the step callback after this world is gone. The weak pointer no longer locks
    // once self_ is reset, so the callback then does nothing.
    self_ = std::make_shared<PhysicsWorld*>(this);
    std::weak_ptr<PhysicsWorld*> weak = self_;
    app.OnAfterFixedStep([weak] {
        if (auto w = weak.lock()) (*w)->FixedStep();
    });
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world: they drop their Box2D pointers and do nothing from then on.
    for (Collider2D* c : colliders_)
        c->ForgetWorld();
    for (Rigidbody2D* b : bodies_)
        b->ForgetWorld();
    // Pin ids are cleared because a later world could have a live pin with the same slot and
    // generation.
    for (HingeJoint2D* j : joints_) {
        j->pin_ = {};
        j->worldIndex_ = -1;
    }
    // Box2D's memory goes only after the components have been told to drop their pointers into it.
    world_.reset();
    self_.reset();
    current_ = nullptr;
}

void PhysicsWorld::SetGravity(Vector2 g) {
    gravity_ = g;
    world_->SetGravity(ToB2(g));
    // Sleeping bodies are skipped by the solver and would hang still under the new gravity.
    for (Rigidbody2D* b : bodies_)
        b->WakeUp();
}

void PhysicsWorld::SetIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

void PhysicsWorld::FixedStep() {
    if (autoSimulation_) Simulate(Time::fixedDeltaTime());
}

// One full step: transforms in, gathered forces applied, Box2D stepped, results written back to
// the transforms, then trigger reports. A call made from inside the Box2D step is ignored.
void PhysicsWorld::Simulate(float dt) {
    if (dt <= 0 || stepping_ || paused_) return;
    SyncTransforms();
    for (Rigidbody2D* b : bodies_)
        b->ApplyGatheredForces();
    stepping_ = true;
    world_->Step(dt, velocityIterations_, positionIterations_);
    stepping_ = false;
    for (Rigidbody2D* b : bodies_)
        b->PushTransform();
    // Reports wait until Box2D is unlocked and the transforms are current, so handlers may change
    // the world and read the new positions.
    DeliverTriggers();
}

void PhysicsWorld::SyncTransforms() {
    // Skips the whole walk when no transform changed and nothing was registered or unregistered
    // since the last sync.
    if (!dirty_ && syncedStamp_ == Transform::changeStamp()) return;
    // Bodies come first, because colliders are placed relative to them and pins are anchored in
    // their frames.
    for (Rigidbody2D* b : bodies_)
        b->PullTransform();
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        colliders_[i]->Sync(*this);
    for (std::size_t i = 0; i < joints_.size(); ++i)
        joints_[i]->Retry();
    dirty_ = false;
    // Read after the loops, so transform writes made during the sync do not trigger another one.
    syncedStamp_ = Transform::changeStamp();
}

// ---- registry

static void Refilter(const std::vector<b2Fixture*>& fixtures) {
    for (b2Fixture* f : fixtures) {
        f->Refilter();
        f->GetBody()->SetAwake(true);
    }
}

// The body must not be in the list yet, as this overload does not check worldIndex_.
void PhysicsWorld::Register(Rigidbody2D& body) {
    dirty_ = true;
    body.worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    // emplace keeps an existing entry, so the first body on an object stays the one that BodyOn
    // finds.
    auto [it, added] = bodyByObject_.emplace(&body.gameObject(), &body);
    if (!added)
        Log::Error(
            "[Physics]: GameObject '{}' has more than one Rigidbody2D; only the first one carries colliders.",
            body.gameObject().name());
}

void PhysicsWorld::Unregister(Rigidbody2D& body) {
    dirty_ = true;
    if (body.worldIndex_ < 0) return;
    // Removal in constant time: the last body moves into the gap. With A, B, C and A leaving, C
    // takes index 0 and the list is C, B. The order of the list is therefore not stable.
    Rigidbody2D* last = bodies_.back();
    bodies_[static_cast<std::size_t>(body.worldIndex_)] = last;
    last->worldIndex_ = body.worldIndex_;
    bodies_.pop_back();
    // Set after the move, because the body may itself be the last one and would otherwise keep the
    // index just written.
    body.worldIndex_ = -1;
    auto it = bodyByObject_.find(&body.gameObject());
    // A second body on the same object must not remove the first one's entry.
    if (it != bodyByObject_.end() && it->second == &body) bodyByObject_.erase(it);
}

void PhysicsWorld::Register(Collider2D& c) {
    dirty_ = true;
    // Registering again only marks the world dirty.
    if (c.worldIndex_ >= 0) return;
    c.worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider2D& c) {
    dirty_ = true;
    if (c.worldIndex_ < 0) return;
    // The same swap with the last entry as for bodies; worldIndex_ must match the position in the
    // list.
    Collider2D* last = colliders_.back();
    colliders_[static_cast<std::size_t>(c.worldIndex_)] = last;
    last->worldIndex_ = c.worldIndex_;
    colliders_.pop_back();
    c.worldIndex_ = -1;
}

void PhysicsWorld::Register(HingeJoint2D& j) {
    dirty_ = true;
    if (j.worldIndex_ >= 0) return;
    j.worldIndex_ = static_cast<int>(joints_.size());
    joints_.push_back(&j);
}

void PhysicsWorld::Unregister(HingeJoint2D& j) {
    dirty_ = true;
    if (j.worldIndex_ < 0) return;
    HingeJoint2D* last = joints_.back();
    joints_[static_cast<std::size_t>(j.worldIndex_)] = last;
    last->worldIndex_ = j.worldIndex_;
    joints_.pop_back();
    j.worldIndex_ = -1;
}

Rigidbody2D* PhysicsWorld::BodyOn(const GameObject* object) const {
    auto it = bodyByObject_.find(object);
    return it == bodyByObject_.end() ? nullptr : it->second;
}

// Colliders fixed in place have no attached_ and are left alone.
void PhysicsWorld::DetachColliders(Rigidbody2D& body) {
    for (Collider2D* c : colliders_)
        if (c->attached_ == &body) c->Teardown();
}

void PhysicsWorld::ForgetCollider(Collider2D& c) {
    // A count may be higher than the real number of pairs but not lower, so zero proves there is
    // nothing to search for.
    if (c.ignoreCount_ == 0) return;
    // Other colliders' counts only gate a lookup, so leaving them high is harmless.
    std::erase_if(ignoredPairs_, [&](uint64_t key) {
        // A key holds one collider id in each 32-bit half, and this collider may be in either.
        return static_cast<uint32_t>(key >> 32) == c.id_ || static_cast<uint32_t>(key) == c.id_;
    });
    c.ignoreCount_ = 0;
}

void PhysicsWorld::ClearIgnoredCollisions(Collider2D& c) {
    if (c.ignoreCount_ == 0) return;
    // The pairs must be gone before the refilter, which makes Box2D ask ShouldCollide again.
    ForgetCollider(c);
    // Only new pairs can appear: touching this collider's proxies is enough.
    Refilter(c.fixtures_);
}

// ---- contact filtering

bool PhysicsWorld::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
    // One direction is enough, since IgnoreLayerCollision changes both rows together. The layer is
    // the one the fixtures were built with, not the object's current one.
    if (((layerMasks_[static_cast<std::size_t>(a.builtLayer_)] >> b.builtLayer_) & 1u) == 0) return false;
    // Comparing the two counts first spares the set lookup for colliders that ignore nothing.
    if (a.ignoreCount_ > 0 && b.ignoreCount_ > 0 && ignoredPairs_.count(PairKey(a.id_, b.id_))) return false;
    return true;
}

static bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("[Physics]: IgnoreLayerCollision({}, {}): layers are 0 to 31.", layerA, layerB);
        return;
    }
    auto& ma = layerMasks_[static_cast<std::size_t>(layerA)];
    auto& mb = layerMasks_[static_cast<std::size_t>(layerB)];
    // Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5, then refilters with the
    // mask 8 + 32 = 40. If both layers are the same, both lines change the same bit.
    if (ignore) {
        ma &= ~(1u << layerB);
        mb &= ~(1u << layerA);
    } else {
        ma |= 1u << layerB;
        mb |= 1u << layerA;
    }
    RefilterLayers((1u << layerA) | (1u << layerB));
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return ((layerMasks_[static_cast<std::size_t>(layerA)] >> layerB) & 1u) == 0;
}

// An unknown layer gets an empty mask.
uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? layerMasks_[static_cast<std::size_t>(layer)] : 0;
}

void PhysicsWorld::RefilterLayers(uint32_t layers) {
    for (Collider2D* c : colliders_)
        if ((layers >> c->builtLayer_) & 1u) Refilter(c->fixtures_);
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) return;
    uint64_t key = PairKey(a.id_, b.id_);
    if (ignore) {
        // A pair that is already ignored must not raise the counts a second time.
        if (!ignoredPairs_.insert(key).second) return;
        ++a.ignoreCount_;
        ++b.ignoreCount_;
    } else {
        if (ignoredPairs_.erase(key) == 0) return;
        a.ignoreCount_ = std::max(0, a.ignoreCount_ - 1);
        b.ignoreCount_ = std::max(0, b.ignoreCount_ - 1);
    }
    // A filter is asked only when a pair is made: flag the existing contacts and touch the proxies of both,
    // and wake both bodies so that sleeping ones notice.
    Refilter(a.fixtures_);
    Refilter(b.fixtures_);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    return ignoredPairs_.count(PairKey(a.id_, b.id_)) > 0;
}

// ---- pins

PinId PhysicsWorld::CreatePin(Rigidbody2D& body, Vector2 worldPoint) {
    // Without a Box2D body the caller gets an empty PinId, which tests as false.
    if (!body.body_) {
        Log::Error("[Physics]: CreatePin on '{}': the body is not awake yet (inactive object).",
                   body.gameObject().name());
        return {};
    }
    // The anchor is taken in the body's frame: it must stand where the transform says.
    body.PullTransform();
    b2RevoluteJointDef def;
    def.Initialize(ground_, body.body_, ToB2(worldPoint));
    def.collideConnected = false;
    b2Joint* joint = world_->CreateJoint(&def);
    // A sleeping body would not react to the new joint until something else woke it.
    body.body_->SetAwake(true);
    uint32_t slot;
    // Slots of destroyed pins are used again before the list grows; the generation tells old and
    // new users of a slot apart.
    if (!freePins_.empty()) {
        slot = freePins_.back();
        freePins_.pop_back();
    } else {
        slot = static_cast<uint32_t>(pins_.size());
        pins_.emplace_back();
    }
    PinSlot& s = pins_[slot];
    s.joint = joint;
    s.body = &body;
    // Stored plus one, so that 0 can mean a joint that is not a pin. OnJointGone subtracts it
    // again.
    joint->GetUserData().pointer = slot + 1;
    return {slot, s.generation};
}

// Stale and empty ids are ignored, so a pin may be destroyed twice.
void PhysicsWorld::DestroyPin(PinId pin) {
    if (!IsPinAlive(pin)) return;
    PinSlot& s = pins_[pin.slot];
    b2Joint* joint = s.joint;
    s.joint = nullptr;
    s.body = nullptr;
    // Makes copies of the id stale: after {2, 1} is destroyed, slot 2 has generation 2, and the
    // next pin there is {2, 2}.
    ++s.generation;
    freePins_.push_back(pin.slot);
    world_->DestroyJoint(joint);  // wakes the body
}

bool PhysicsWorld::IsPinAlive(PinId pin) const {
    return pin.generation != 0 && pin.slot < pins_.size() && pins_[pin.slot].generation == pin.generation &&
           pins_[pin.slot].joint != nullptr;
}

int PhysicsWorld::PinCount(const Rigidbody2D& body) const {
    int n = 0;
    // Free slots stay in the list with a null joint and are not counted.
    for (const PinSlot& s : pins_)
        if (s.joint && s.body == &body) ++n;
    return n;
}

void PhysicsWorld::OnFixtureGone(b2Fixture* fixture) {
    // The fixture is freed along with its body, so the collider must not keep the pointer.
    if (Collider2D* c = ColliderOf(fixture)) std::erase(c->fixtures_, fixture);
}

// A joint that goes with its body frees its slot as DestroyPin does, but without destroying the
// joint, which Box2D is already doing.
void PhysicsWorld::OnJointGone(b2Joint* joint) {
    uintptr_t tag = joint->GetUserData().pointer;
    if (tag == 0 || tag > pins_.size()) return;
    uint32_t slot = static_cast<uint32_t>(tag - 1);
    PinSlot& s = pins_[slot];
    // The slot was already freed or now holds another pin.
    if (s.joint != joint) return;
    s.joint = nullptr;
    s.body = nullptr;
    ++s.generation;
    freePins_.push_back(slot);
}

// ---- trigger reports

void PhysicsWorld::OnSensorContact(Collider2D& a, Collider2D& b, bool begin) {
    // Pieces of one collider count as one: report the first piece in and the last piece out.
    const uint64_t key = PairKey(a.id_, b.id_);
    auto it = std::find_if(triggerPairs_.begin(), triggerPairs_.end(),
                           [&](const TriggerPair& p) { return p.key == key; });
    // For a collider of two pieces entering a trigger, the count goes to 1 with a report and to 2
    // without one. On leaving it goes back to 1 silently, and at 0 the exit is reported.
    if (begin) {
        if (it != triggerPairs_.end()) {
            ++it->count;
            return;
        }
        triggerPairs_.push_back({key, 1});
    } else {
        // An end without a recorded begin is dropped, so an exit is not queued without its enter.
        if (it == triggerPairs_.end()) return;
        if (--it->count > 0) return;
        *it = triggerPairs_.back();
        triggerPairs_.pop_back();
    }
    // Only queued here, because Box2D may be in the middle of a step. The generations record which
    // use of each collider the report is about.
    events_.push_back({Handle<Collider2D>(&a), Handle<Collider2D>(&b), a.generation_, b.generation_, begin});
}

void PhysicsWorld::DeliverTriggers() {
    // A report handler that steps the world again leaves its reports for the outer delivery's next turn.
    if (events_.empty() || delivering_.size() > 0) return;
    // After the swap events_ is empty, so reports caused by handlers collect there while this loop
    // runs over a list that does not change.
    delivering_.swap(events_);
    for (TriggerEvent& ev : delivering_) {
        Collider2D* a = ev.a.Get();
        Collider2D* b = ev.b.Get();
        // Reports about a collider that has since left the world (or came back as a new use) are dropped.
        if (!a || !b || a->generation_ != ev.generationA || b->generation_ != ev.generationB) continue;
        // An earlier handler in this same loop may have disabled either collider.
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        GameObject* bodyA = a->attached_ ? &a->attached_->gameObject() : nullptr;
        GameObject* bodyB = b->attached_ ? &b->attached_->gameObject() : nullptr;
        Deliver(a->gameObject(), *b, ev.enter);
        Deliver(b->gameObject(), *a, ev.enter);
        // The object carrying the Rigidbody2D hears about contacts of its child colliders too. If
        // the collider sits on that same object, it has already been told and is skipped.
        if (bodyA && bodyA != &a->gameObject()) Deliver(*bodyA, *b, ev.enter);
        if (bodyB && bodyB != &b->gameObject()) Deliver(*bodyB, *a, ev.enter);
    }
    // Keeps the memory for the next step, and being empty again lets the next delivery start.
    delivering_.clear();
}

void PhysicsWorld::Deliver(GameObject& receiver, Collider2D& other, bool enter) {
    if (!receiver.activeInHierarchy()) return;
    receivers_.clear();
    // Handlers may add or remove components, so the list is copied as handles first and each one
    // is looked up again just before its call.
    for (const auto& c : receiver.components())
        receivers_.emplace_back(c.get());
    for (const Handle<Component>& h : receivers_) {
        Component* c = h.Get();
        // A handler called earlier may have destroyed or disabled this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter2D(other);
        else
            c->OnTriggerExit2D(other);
    }
    receivers_.clear();
}

// ---- queries

namespace {

// Uses the object's current layer, unlike the contact filter.
bool PassesMask(const Collider2D& c, uint32_t mask, bool hitTriggers) {
    return ((mask >> c.layer()) & 1u) && (hitTriggers || !c.isTrigger());
}

// A collider made of several pieces can be found once per piece but is listed once.
void AddUnique(std::vector<Collider2D*>& out, Collider2D* c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

template <class Test>
class Query : public b2QueryCallback {
public:
    Query(std::vector<Collider2D*>& out, uint32_t mask, bool triggers, Test test)
        : out_(out), mask_(mask), triggers_(triggers), test_(test) {}
    // Box2D only compares bounding boxes, so test_ checks the real shape, after the cheaper mask
    // test. Returning true continues the search, since all matches are wanted.
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (c && PassesMask(*c, mask_, triggers_) && test_(f)) AddUnique(out_, c);
        return true;
    }

private:
    std::vector<Collider2D*>& out_;
    uint32_t mask_;
    bool triggers_;
    Test test_;
};

}  // namespace

void PhysicsWorld::SortByDepth(std::vector<Collider2D*>& list) {
    if (list.size() < 2) return;
    sortScratch_.clear();
    // Depth is read once per collider rather than in each comparison.
    for (Collider2D* c : list)
        sortScratch_.emplace_back(c->depth(), c);
    std::sort(sortScratch_.begin(), sortScratch_.end(), [](const auto& x, const auto& y) {
        // Equal depths fall back to the id, so the result does not depend on the order in which
        // Box2D reports fixtures.
        if (x.first != y.first) return x.first < y.first;
        return x.second->id() < y.second->id();
    });
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = sortScratch_[i].second;
}

int PhysicsWorld::OverlapPointAll(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    // Objects moved since the last step are found where they are now.
    SyncTransforms();
    const b2Vec2 p = ToB2(point);
    auto test = [p](const b2Fixture* f) { return f->TestPoint(p); };
    Query<decltype(test)> query(out, layerMask, queriesHitTriggers_, test);
    b2AABB box;
    // Box2D searches by box, so the point gets a tiny one around it; TestPoint still decides.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&query, box);
    SortByDepth(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask,
                                   std::vector<Collider2D*>& out) {
    out.clear();
    // A negative radius is treated as 0, which for polygons becomes a plain point test.
    if (radius < 0) radius = 0;
    SyncTransforms();
    const b2Vec2 c = ToB2(center);
    auto test = [c, radius](const b2Fixture* f) { return CircleOverlaps(f, c, radius); };
    Query<decltype(test)> query(out, layerMask, queriesHitTriggers_, test);
    b2AABB box;
    // The slightly larger box only widens the search; CircleOverlaps uses the given radius.
    const float r = radius + 1e-4f;
    box.lowerBound = c - b2Vec2(r, r);
    box.upperBound = c + b2Vec2(r, r);
    world_->QueryAABB(&query, box);
    SortByDepth(out);
    return static_cast<int>(out.size());
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask) {
    // Kept between calls to save allocations. The list is sorted by depth, so its front is the
    // nearest collider.
    static thread_local std::vector<Collider2D*> scratch;
    OverlapPointAll(point, layerMask, scratch);
    return scratch.empty() ? nullptr : scratch.front();
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    // Separate from the list in OverlapPoint, and one per thread.
    static thread_local std::vector<Collider2D*> scratch;
    OverlapCircleAll(center, radius, layerMask, scratch);
    return scratch.empty() ? nullptr : scratch.front();
}

}  // namespace Platform
