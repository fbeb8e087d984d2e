// The handle of one playing effect. Setters chain after PlayParticle; they act on the instance only right
// after the play (an ended case's instance may already serve another play). A play of an unknown effect
// returns the inert case, whose setters do nothing, so chained calls are always safe.
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/particles/ParticleSystem.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Tallowick {

class Particle;
class ParticleBehaviour;

class ParticleCase {
public:
    ParticleCase& SetPosition(Platform::Vector3 position);
    ParticleCase& SetScale(Platform::Vector3 scale);
    ParticleCase& SetRotation(Platform::Quaternion rotation);
    ParticleCase& SetDuration(float duration);
    ParticleCase& SetTarget(Platform::Transform* followTarget, Platform::Vector3 localPosition);
    ParticleCase& ApplyToParticles(const std::function<void(Platform::ParticleSystem&)>& action);
    void ForceDisable(Platform::ParticleStopBehavior stopBehavior = Platform::ParticleStopBehavior::StopEmitting);
    bool IsForceDisabledRequired() const;
    void Finish();

    bool IsNull() const { return particle_ == nullptr; }
    const Particle* GetParticle() const { return particle_; }
    Platform::ParticleSystem* ParticleSystem() const { return system_.Get(); }
    Platform::GameObject* Instance() const { return instance_.Get(); }
    ParticleBehaviour* SpecialBehavior() const { return special_.Get(); }
    float disableTime() const { return disableTime_; }

    // The controller's: binds the case to a pooled instance, and lets it go once ended.
    void Begin(const Particle& particle, Platform::GameObject& instance, bool delayed);
    void Forget();

private:

    const Particle* particle_ = nullptr;
    Platform::Handle<Platform::GameObject> instance_;
    Platform::Handle<Platform::ParticleSystem> system_;
    Platform::Handle<ParticleBehaviour> special_;
    float disableTime_ = -1;
    bool forceDisable_ = false;
};

}  // namespace Tallowick
