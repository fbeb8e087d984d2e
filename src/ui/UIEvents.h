// What the pages tell the rest of the game, as typed events (Events<UIEvent::...>). Names are the pages'
// and popups' own ("game", "complete", "purchase", "unlock"); valid during the event only.
#pragma once

#include <string_view>

namespace Tallowick::UIEvent {

struct PageShown {
    std::string_view name;
};
struct PageHidden {
    std::string_view name;
};
struct PopupShown {
    std::string_view name;
};
// The level map came to rest after the player moved it: the 1-based levels of its lowest and highest nodes
// on screen.
struct MapRest {
    int lowest = 0;
    int highest = 0;
};

}  // namespace Tallowick::UIEvent
