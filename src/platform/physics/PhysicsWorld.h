// The 2D physics world of an App: steps in the fixed phase, keeps bodies and transforms in step,
// filters contacts by layer and by ignored pairs, holds hinge pins and reports trigger overlaps.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"

class b2World;
class b2Body;
class b2Joint;
class b2Fixture;

namespace Platform {

class App;
class Component;
class GameObject;
class Collider2D;
class Rigidbody2D;
class HingeJoint2D;

class PhysicsWorld {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

    // Steps with the App's fixed step from now on; one world at a time.
    explicit PhysicsWorld(App& app);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current() { return current_; }

    Vector2 gravity() const { return gravity_; }
    void SetGravity(Vector2 g);
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    void SetIterations(int velocity, int position);
    // Off: the fixed phase leaves the world alone and only Simulate moves it.
    bool autoSimulation() const { return autoSimulation_; }
    void SetAutoSimulation(bool on) { autoSimulation_ = on; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
    // Paused: nothing steps the world (the fixed phase goes on for everything else, and nothing is made
    // up on resume); queries still see the bodies where they are.
    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // One step: transforms into bodies, the step, bodies into transforms, then the trigger reports.
    void Simulate(float dt);
    // Brings bodies and colliders up to date with transforms the game has changed; queries call it.
    void SyncTransforms();

    // Layer collision matrix (symmetric; every pair collides at first).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    uint32_t GetLayerCollisionMask(int layer) const;

    // Per-pair ignoring; takes effect on touching pairs at the next step, both ways.
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;
    // Ignored pairs survive disabling and pooling; this drops every pair of one collider.
    void ClearIgnoredCollisions(Collider2D& collider);

    // A hinge pin holding the body at a world point, about which it can turn. Two pins hold it still.
    // Pins stay until destroyed or the body is destroyed; a pin on a kinematic body does nothing.
    PinId CreatePin(Rigidbody2D& body, Vector2 worldPoint);
    void DestroyPin(PinId pin);
    bool IsPinAlive(PinId pin) const;
    int PinCount(const Rigidbody2D& body) const;

    // Queries see colliders in the world on the layers of the mask. Results are front to back
    // (ascending depth), equal depths in collider creation order. The out lists are cleared first.
    Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = ALL_LAYERS);
    int OverlapPointAll(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out);
    Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = ALL_LAYERS);
    int OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class HingeJoint2D;
    class Callbacks;

    struct PinSlot {
        b2Joint* joint = nullptr;
        Rigidbody2D* body = nullptr;
        uint32_t generation = 1;
    };
    struct TriggerEvent {
        Handle<Collider2D> a, b;
        uint32_t generationA = 0, generationB = 0;
        bool enter = false;
    };
    struct TriggerPair {
        uint64_t key;
        int count;
    };

    static uint64_t PairKey(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
    }

    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(HingeJoint2D& joint);
    void Unregister(HingeJoint2D& joint);
    Rigidbody2D* BodyOn(const GameObject* object) const;
    void DetachColliders(Rigidbody2D& body);  // before its b2Body goes
    void ForgetCollider(Collider2D& collider);
    void RefilterLayers(uint32_t layers);
    bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
    void OnSensorContact(Collider2D& a, Collider2D& b, bool begin);
    void OnJointGone(b2Joint* joint);
    void OnFixtureGone(b2Fixture* fixture);
    void DeliverTriggers();
    void Deliver(GameObject& receiver, Collider2D& other, bool enter);
    void SortByDepth(std::vector<Collider2D*>& list);
    void FixedStep();

    static inline PhysicsWorld* current_ = nullptr;

    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;             // static anchor of every pin
    std::shared_ptr<PhysicsWorld*> self_;  // the App's hook holds it weakly
    Vector2 gravity_{0, -9.81f};
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    bool autoSimulation_ = true;
    bool queriesHitTriggers_ = true;
    bool paused_ = false;
    bool stepping_ = false;
    bool dirty_ = true;             // something joined or left since the last sync
    uint64_t syncedStamp_ = ~0ull;  // transform change stamp at the last sync

    std::array<uint32_t, LAYER_COUNT> layerMasks_{};
    std::unordered_set<uint64_t> ignoredPairs_;
    std::unordered_map<const GameObject*, Rigidbody2D*> bodyByObject_;
    std::vector<Rigidbody2D*> bodies_;    // with a b2Body
    std::vector<Collider2D*> colliders_;  // enabled on active objects
    std::vector<HingeJoint2D*> joints_;
    std::vector<PinSlot> pins_;
    std::vector<uint32_t> freePins_;
    std::vector<TriggerPair> triggerPairs_;
    std::vector<TriggerEvent> events_, delivering_;
    std::vector<Handle<Component>> receivers_;
    std::vector<std::pair<float, Collider2D*>> sortScratch_;
};

}  // namespace Platform
