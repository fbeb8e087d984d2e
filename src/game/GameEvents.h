// What happens in the level flow, as typed events (Events<GameEvent::...>, framework/utils/Events.h).
// Levels and stages are counted from 1, as the player sees them.
#pragma once

#include <span>

#include "leveldata/PUPrice.h"

namespace Tallowick::GameEvent {

struct LevelLoaded {
    int level = 0;
};

// The level flow counted a plank that left the board.
struct PlankRemoved {
    int removed = 0;  // planks of this stage gone so far
    int planks = 0;   // planks the stage has
};

struct StageCompleted {
    int stage = 0;
};

struct LevelCompleted {
    int level = 0;
    bool firstTime = false;
    // The power-ups the first completion grants; empty on a replay. Valid during the event only.
    std::span<const PUPrice> powerUps;
};

struct LevelFailed {
    int level = 0;
};

}  // namespace Tallowick::GameEvent
