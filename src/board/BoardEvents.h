// What happens on the board, raised by the pieces themselves; the level flow, pages, power-ups, economy
// and audio subscribe through Events<...> (framework/utils/Events.h).
#pragma once

#include "platform/core/Math.h"

namespace Tallowick {

class PlankBehavior;
class ScrewBehavior;

namespace BoardEvent {

// A screw was picked and lifts out; `position` is where it stands.
struct ScrewSelected {
    ScrewBehavior* screw = nullptr;
    Platform::Vector3 position;
};

// A screw left its holes for the base hole at `position`.
struct ScrewMoved {
    ScrewBehavior* screw = nullptr;
    Platform::Vector3 position;
};

// A plank left the board: it fell out of sight, or a power-up destroyed it. Raised once per plank.
struct PlankLeft {
    PlankBehavior* plank = nullptr;
    bool destroyed = false;
};

}  // namespace BoardEvent

}  // namespace Tallowick
