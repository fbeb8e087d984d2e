// What the economy tells the rest of the game, as typed events (Events<EconomyEvent::...>).
#pragma once

namespace Tallowick::EconomyEvent {

// The coin balance after a change.
struct CoinsChanged {
    int amount = 0;
};

}  // namespace Tallowick::EconomyEvent
