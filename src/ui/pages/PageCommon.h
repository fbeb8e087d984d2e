// What the pages around a level share: the click, the countdown they may stop, the panels' hidden place.
#pragma once

#include "platform/core/Math.h"

namespace Tallowick {

class LevelTimer;

namespace PageCommon {

// Where sliding panels wait below the screen.
inline constexpr Platform::Vector2 HIDDEN_PANEL{0, -2000};

void ButtonSound();
// The level's countdown in timed play; null when levels are not timed or none is loaded.
LevelTimer* TimedCountdown();

}  // namespace PageCommon
}  // namespace Tallowick
