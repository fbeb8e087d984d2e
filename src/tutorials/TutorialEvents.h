// What the tutorials tell the rest of the game, as typed events (Events<TutorialEvent::...>).
#pragma once

#include "tutorials/ITutorial.h"

namespace Tallowick::TutorialEvent {

// A tutorial shows its first step.
struct Started {
    TutorialID id = TutorialID::None;
};

// A tutorial ended: done by the player (completed), or given up without being shown through.
struct Ended {
    TutorialID id = TutorialID::None;
    bool completed = false;
};

}  // namespace Tallowick::TutorialEvent
