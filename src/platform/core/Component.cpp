/*
 * Moves a component between running and idle as its enabled flag, its object's place in the active
 * hierarchy or its destruction demands. The owner calls Activate and Deactivate, while SetEnabled
 * covers the flag; running_ keeps OnEnable and OnDisable paired, and runIndex_ guards against
 * registering twice.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/loop/App.h"

namespace Platform {

Component::~Component() {
    if (runIndex_ >= 0 && App::Current()) App::Current()->Unregister(this);
}

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (on)
        Activate();
    else if (running_) {
        // Cleared before OnDisable, so a Deactivate triggered from inside the callback returns at
        // once.
        running_ = false;
        Unregister();
        OnDisable();
    }
}

void Component::Activate() {
    if (destroyed_) return;
    if (!awoken_) {
        awoken_ = true;
        Awake();
        // Awake may have deactivated or destroyed the object, so the state is checked again before
        // anything is registered.
        if (!owner_->activeInHierarchy() || destroyed_) return;
    }
    if (enabled_ && !running_) {
        running_ = true;
        Register();
        if (!started_) App::Current()->QueueStart(this);
        OnEnable();
    }
}

void Component::Deactivate() {
    if (!running_) return;
    running_ = false;
    Unregister();
    OnDisable();
}

void Component::Register() {
    if (runIndex_ < 0) App::Current()->Register(this);
}

void Component::Unregister() {
    if (runIndex_ >= 0) App::Current()->Unregister(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return App::Current()->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    App::Current()->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (App::Current()) App::Current()->routines().StopAll(this);
}

}  // namespace Platform
