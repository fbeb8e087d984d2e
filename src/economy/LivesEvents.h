// What the lives tell the rest of the game, as typed events (Events<LivesEvent::...>).
#pragma once

namespace Tallowick::LivesEvent {

// The count after a change.
struct Changed {
    int lives = 0;
};

}  // namespace Tallowick::LivesEvent
