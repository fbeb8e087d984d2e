// Behaviour attached to a scene object, with the engine's lifecycle callbacks.
#pragma once

#include "platform/core/Object.h"

namespace Platform {

class GameObject;
class Transform;
class Collider2D;
class App;
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the routine on this component; it stops when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void FixedUpdate(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Trigger overlaps that began or ended, reported after the physics step that saw them.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    // Around a change of parent that keeps the world pose: a UI rectangle, whose world position means
    // nothing to the layout, keeps its place on screen instead.
    virtual void OnBeforeParentChange(Transform* /*newParent*/) {}
    virtual void OnAfterParentChange() {}

private:
    friend class GameObject;
    friend class App;
    friend class PhysicsWorld;
    friend class Transform;

    void Activate();    // object became active in hierarchy
    void Deactivate();  // object left the active hierarchy
    void Register();
    void Unregister();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;    // OnEnable ran, OnDisable not yet
    bool destroyed_ = false;  // OnDestroy ran
    int runIndex_ = -1;       // slot in the App's update list
};

}  // namespace Platform
