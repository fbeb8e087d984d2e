/*
 * Ties an effect's name to its template and to the pool that supplies its instances. The
 * constructor only stores and checks the two; Init builds the pool and inspects a first instance.
 * Play hands the particle to ParticlesController, which returns the running case.
 */
#include "framework/particles/Particle.h"

#include "framework/particles/ParticleBehaviour.h"
#include "framework/particles/ParticlesController.h"
#include "framework/pool/Pool.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/util/Log.h"

namespace Tallowick {

Particle::Particle(std::string particleName, Platform::Template particleTemplate)
    : particleName_(std::move(particleName)), particleTemplate_(std::move(particleTemplate)) {
    if (particleName_.empty()) Platform::Log::Error("[Particles]: Particle name can't be empty!");
    else if (!particleTemplate_)
        Platform::Log::Error("[Particles]: No template is linked for the particle {}!", particleName_);
}

Particle::~Particle() = default;

void Particle::Init() {
    // Both checks return before the flag is set, so a particle without a name or template stays
    // uninitialised and has no pool.
    if (particleName_.empty()) {
        Platform::Log::Error("[Particles]: Particle name can't be empty!");
        return;
    }
    if (!particleTemplate_) {
        Platform::Log::Error("[Particles]: No template is linked for the particle {}!", particleName_);
        return;
    }
    // A repeated call keeps the existing pool and its instances.
    if (isInitialized_) return;
    isInitialized_ = true;
    pool_ = std::make_unique<Pool>(particleTemplate_);
    // One instance made now warms the pool and shows what the template carries.
    pool_->CreatePoolObjects(1);
    Platform::GameObject* first = pool_->PooledObjects().empty() ? nullptr : pool_->PooledObjects().front().Get();
    // Remembered once for the effect, so that ParticleCase::Begin searches for the component only
    // when the template carries one.
    specialBehaviour_ = first && first->GetComponent<ParticleBehaviour>();
    if (first && !first->GetComponent<Platform::ParticleSystem>())
        Platform::Log::Error("[Particles]: The template of the particle {} has no particle system!", particleName_);
}

ParticleCase& Particle::Play(float delay) { return ParticlesController::PlayParticle(*this, delay); }

}  // namespace Tallowick
