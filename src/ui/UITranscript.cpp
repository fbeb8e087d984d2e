/*
 * Subscribes to the currency, power-up and page events and passes each on as one text line through
 * GameEvents. It keeps no state of its own.
 */
#include "ui/UITranscript.h"

#include <fmt/format.h>

#include "economy/CurrenciesController.h"
#include "game/GameEvents.h"
#include "powerups/PUController.h"
#include "ui/UIController.h"

namespace Tallowick {

// Adds its listeners without checking for earlier ones, so a second call with no resets between
// would write each line twice.
void UITranscript::Attach() {
    CurrenciesController::Changed().Add([](CurrencyType type, int amount) {
        // Changes of other currencies are left out.
        if (type == CurrencyType::Coins) GameEvents::Raise(fmt::format("coins {}", amount));
    });
    PUController::Used().Add([](PUType type) { GameEvents::Raise(fmt::format("powerup-used {}", ToString(type))); });
    PUController::StockChanged().Add([](PUType type, int amount) {
        GameEvents::Raise(fmt::format("powerup-stock {} {}", ToString(type), amount));
    });
    // Written as the show starts, before the page reports itself opened.
    UIController::PageShown.Add(
        [](UIPage* page, std::type_index) { GameEvents::Raise("page-shown " + page->PageName()); });
    UIController::PageClosed.Add(
        [](UIPage* page, std::type_index) { GameEvents::Raise("page-hidden " + page->PageName()); });
    UIController::PopupOpened.Add([](IPopupWindow* popup, bool) {
        GameEvents::Raise(fmt::format("popup-shown {}", popup ? popup->PopupName() : ""));
    });
}

}  // namespace Tallowick
