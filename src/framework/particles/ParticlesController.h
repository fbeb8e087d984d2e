// Plays named particle effects: a registry by name hash, instances from each effect's pool, and a sweep
// every seventh frame that stops timed-out effects and returns finished ones to their pools.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/particles/Particle.h"
#include "framework/particles/ParticleCase.h"
#include "platform/core/Component.h"

namespace Tallowick {

class ParticlesController : public Platform::Component {
public:
    static constexpr int SWEEP_FRAMES = 7;

    // The scene's effects, registered in order by Init.
    std::vector<std::unique_ptr<Particle>> particles;

    void Init();
    static ParticlesController* Instance();

    // The name hash, or -1 (logged) for an empty name, no template or a name already taken.
    static int32_t RegisterParticle(Particle& particle);
    static int32_t RegisterParticle(std::string_view particleName, Platform::Template particleTemplate);
    static ParticleCase& PlayParticle(std::string_view particleName, float delay = 0);
    static ParticleCase& PlayParticle(int32_t particleHash, float delay = 0);
    static ParticleCase& PlayParticle(const Particle& particle, float delay = 0);
    static void Clear();

    static bool IsRegistered(std::string_view particleName);
    static std::size_t ActiveCount();
    static std::size_t DelayedCount();
    // Every play since the last Reset, by name (tests; bounded).
    static const std::vector<std::string>& Played();
    // Ends everything and forgets the registry (teardown, tests).
    static void Reset();

    // Runs the sweep now (the routine calls it every SWEEP_FRAMES frames).
    static void Sweep();

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    int frames_ = 0;
};

}  // namespace Tallowick
