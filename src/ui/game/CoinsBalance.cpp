#include "ui/game/CoinsBalance.h"

#include "economy/CurrenciesController.h"

namespace Tallowick {

CoinsBalance* CoinsBalance::Shared() {
    static CoinsBalance balance;
    static bool listening = false;
    if (!CurrenciesController::IsInitialised()) {
        listening = false;
        return nullptr;
    }
    // Subscribed again after each start of the currencies (their events are dropped on shutdown).
    if (!listening) {
        CurrenciesController::Changed().Add([](CurrencyType type, int amount) {
            if (type == CurrencyType::Coins) balance.changed_.Invoke(amount);
        });
        listening = true;
    }
    return &balance;
}

int CoinsBalance::Amount() const {
    return CurrenciesController::Get(CurrencyType::Coins);
}

}  // namespace Tallowick
