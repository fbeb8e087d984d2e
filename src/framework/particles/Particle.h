// A named particle effect: its template (a scene object carrying a particle system) and the pool its
// instances come from.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Template.h"

namespace Tallowick {

class Pool;
class ParticleCase;

class Particle {
public:
    Particle() = default;
    // Reports an empty name or a missing template as Init does, without initialising.
    Particle(std::string particleName, Platform::Template particleTemplate);
    ~Particle();
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    const std::string& ParticleName() const { return particleName_; }
    const Platform::Template& ParticleTemplate() const { return particleTemplate_; }
    bool SpecialBehaviour() const { return specialBehaviour_; }
    Pool* ParticlePool() const { return pool_.get(); }
    bool IsInitialized() const { return isInitialized_; }

    void Init();
    ParticleCase& Play(float delay = 0);

private:
    std::string particleName_;
    Platform::Template particleTemplate_;
    bool specialBehaviour_ = false;
    bool isInitialized_ = false;
    std::unique_ptr<Pool> pool_;
};

}  // namespace Tallowick
