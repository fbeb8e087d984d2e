// The game's particle effects by name, built in code. Other parts play them through
// ParticlesController::PlayParticle(name) and place them with the returned case.
#pragma once

#include <span>
#include <string_view>

#include "platform/particles/ParticleSystem.h"

namespace Tallowick {

class ParticlesController;

namespace GameEffects {

inline constexpr std::string_view CONFETTI = "Confetti";                   // a plank leaves the board
inline constexpr std::string_view TUTORIAL_COMPLETE = "Tutorial Complete";  // a tutorial step is done
inline constexpr std::string_view PU_DESTROY_PLANK = "PU Destroy Plank";    // set its outline from the plank
inline constexpr std::string_view PU_EXTRA_HOLE = "PU Extra Hole";
inline constexpr std::string_view PU_REMOVE_SCREW = "PU Remove Screw";
inline constexpr std::string_view PU_TIMER = "PU Timer";        // loops; give it SetDuration
inline constexpr std::string_view CELEBRATION = "Celebration";  // the level-complete page

std::span<const std::string_view> Names();
// The emitter settings of a named effect (the default settings for an unknown name).
Platform::ParticleSettings Settings(std::string_view name);
// Fills the controller's effect list with every effect above.
void AddTo(ParticlesController& controller);

}  // namespace GameEffects
}  // namespace Tallowick
