// Plays particle effects by name. Seam: the particles issue registers the effects and draws them; this
// stand-in hands out cases that remember their settings, so the board's calls are made and testable now.
#pragma once

#include <deque>
#include <string_view>

#include "framework/particles/ParticleCase.h"

namespace Tallowick {

class ParticlesController {
public:
    static ParticleCase& PlayParticle(std::string_view name);
    // The cases played since the last Reset, oldest first (at most the last 64).
    static const std::deque<ParticleCase>& Played();
    static void Reset();
};

}  // namespace Tallowick
