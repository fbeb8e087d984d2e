// What the power-ups tell the rest of the game, as typed events (Events<PowerUpEvent::...>).
#pragma once

#include "leveldata/PUType.h"

namespace Tallowick::PowerUpEvent {

// A power-up took effect (and one was taken from its stock).
struct Used {
    PUType type = PUType::DestroyPlank;
};

// The stock after a change.
struct StockChanged {
    PUType type = PUType::DestroyPlank;
    int amount = 0;
};

}  // namespace Tallowick::PowerUpEvent
