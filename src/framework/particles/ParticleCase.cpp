/*
 * Tracks one playing instance of an effect from Begin to Finish. Begin activates the object and
 * starts its system, and the chained setters then place it, time it or attach it to a target.
 * IsForceDisabledRequired reports when it should end, Finish shuts the object down and Forget
 * drops the references. Objects are held through handles that are checked on each use, so the
 * setters do nothing once the instance is gone.
 */
#include "framework/particles/ParticleCase.h"

#include "framework/particles/Particle.h"
#include "framework/particles/ParticleBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/loop/Time.h"

namespace Tallowick {

using Platform::ParticleStopBehavior;

void ParticleCase::Begin(const Particle& particle, Platform::GameObject& instance, bool delayed) {
    particle_ = &particle;
    instance_ = &instance;
    // -1 stands for no deadline. It and the flag below are reset because a case may be begun again
    // after an earlier effect.
    disableTime_ = -1;
    forceDisable_ = false;
    instance.SetActive(true);
    system_ = instance.GetComponent<Platform::ParticleSystem>();
    if (auto* ps = system_.Get()) {
        // A delayed effect is active but not emitting; its system has to be started later from
        // outside this method.
        if (delayed) ps->Stop(true, ParticleStopBehavior::StopEmitting);
        else ps->Play(true);
    }
    special_ = nullptr;
    if (particle.SpecialBehaviour()) {
        special_ = instance.GetComponent<ParticleBehaviour>();
        if (auto* b = special_.Get()) b->OnParticleActivated();
    }
}

void ParticleCase::Forget() {
    particle_ = nullptr;
    instance_ = nullptr;
    system_ = nullptr;
    special_ = nullptr;
}

ParticleCase& ParticleCase::SetPosition(Platform::Vector3 position) {
    if (auto* o = instance_.Get()) o->transform().SetPosition(position);
    return *this;
}

ParticleCase& ParticleCase::SetScale(Platform::Vector3 scale) {
    if (auto* o = instance_.Get()) o->transform().SetLocalScale(scale);
    return *this;
}

ParticleCase& ParticleCase::SetRotation(Platform::Quaternion rotation) {
    if (auto* o = instance_.Get()) o->transform().SetLocalRotation(rotation);
    return *this;
}

ParticleCase& ParticleCase::SetDuration(float duration) {
    // Counted from this call, not from the first particle: SetDuration(2) at time 10 gives a
    // deadline of 12, even if the start is delayed.
    if (particle_) disableTime_ = Platform::Time::time() + duration;
    return *this;
}

ParticleCase& ParticleCase::SetTarget(Platform::Transform* followTarget, Platform::Vector3 localPosition) {
    if (auto* o = instance_.Get(); o && followTarget) {
        // The parent comes first, since the local position is meant relative to the new target.
        o->transform().SetParent(followTarget, true);
        o->transform().SetLocalPosition(localPosition);
    }
    return *this;
}

ParticleCase& ParticleCase::ApplyToParticles(const std::function<void(Platform::ParticleSystem&)>& action) {
    auto* o = instance_.Get();
    if (!o || !action) return *this;
    if (auto* ps = system_.Get()) action(*ps);
    std::vector<Platform::ParticleSystem*> below;
    o->GetComponentsInChildren(below, true);
    // The search can return the main system too, which has already had the action and must not get
    // it twice.
    for (auto* ps : below)
        if (ps != system_.Get()) action(*ps);
    return *this;
}

void ParticleCase::ForceDisable(ParticleStopBehavior stopBehavior) {
    if (!particle_) return;
    // Only marks the case as due and stops the system. The object stays active until Finish, which
    // leaves time for living particles when only emission is stopped.
    forceDisable_ = true;
    // Detached from its target, so the instance no longer depends on an object that belongs to
    // someone else.
    if (auto* o = instance_.Get()) o->transform().SetParent(nullptr, true);
    if (auto* ps = system_.Get()) ps->Stop(true, stopBehavior);
}

bool ParticleCase::IsForceDisabledRequired() const {
    // A forced end counts at once, while a deadline counts only after it has passed: with 12 set,
    // time 12 is still too early.
    return forceDisable_ || (disableTime_ != -1 && Platform::Time::time() > disableTime_);
}

void ParticleCase::Finish() {
    if (!particle_) return;
    if (auto* o = instance_.Get()) {
        o->transform().SetParent(nullptr, true);
        if (auto* ps = system_.Get()) ps->Stop(true, ParticleStopBehavior::StopEmitting);
        o->SetActive(false);
    }
    // Told last, when the object is already detached and inactive. The particle pointer stays set,
    // so calling Finish again without Forget would notify the behaviour twice.
    if (auto* b = special_.Get()) b->OnParticleDisabled();
}

}  // namespace Tallowick
