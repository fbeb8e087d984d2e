// What the hint tells the rest of the game, as typed events (Events<HintEvent::...>).
#pragma once

#include "platform/core/Math.h"

namespace Tallowick::HintEvent {

// A move shows: the screw standing at `from` goes to the free hole at `to`; `coins` were paid for it.
struct Shown {
    Platform::Vector3 from;
    Platform::Vector3 to;
    int coins = 0;
};

// The search proved that the stage cannot be won from this board.
struct NoWayOut {};

// The search ran out of its budget, or could not read the board; nothing was paid.
struct NotFound {};

}  // namespace Tallowick::HintEvent
