// Following the coin balance.
#include "ui/game/CurrencyUIPanelSimple.h"

#include "economy/CurrenciesHelper.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/game/CoinsBalance.h"

namespace Tallowick {

using namespace Platform;

// Writes a coin amount into a text and keeps it current. Init picks the source and draws once
// without following it; Activate subscribes and redraws; Disable drops the subscription, and
// token_ is 0 while there is none.
std::string CurrencyUIPanelSimple::FormatAmount(int amount) {
    const bool negative = amount < 0;
    // Widened first, since the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(negative ? -static_cast<long long>(amount) : amount);
    // Works from the right so that positions further left stay valid: 1234567 gets commas at 4,
    // then 1. Stopping at 0 keeps 123 from becoming ",123".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return negative ? "-" + digits : digits;
}

void CurrencyUIPanelSimple::Init(ICoinBalance* balance) {
    // Must come before balance_ changes, as the token belongs to the old source.
    Disable();
    balance_ = balance ? balance : CoinsBalance::Shared();
    Redraw(balance_ ? balance_->Amount() : 0);
}

void CurrencyUIPanelSimple::Activate() {
    gameObject().SetActive(true);
    if (!balance_) balance_ = CoinsBalance::Shared();
    if (!balance_) return;
    // The token check keeps a repeated Activate from subscribing twice.
    if (!token_) token_ = balance_->AmountChanged().Add([this](int amount) { Redraw(amount); });
    Redraw(balance_->Amount());
}

void CurrencyUIPanelSimple::Disable() {
    if (balance_ && token_) balance_->AmountChanged().Remove(token_);
    token_ = 0;
}

void CurrencyUIPanelSimple::Redraw(int amount) {
    if (amountText)
        amountText->SetText(useFormattedAmount ? CurrenciesHelper::Format(amount) : FormatAmount(amount));
}

void CurrencyUIPanelSimple::OnDestroy() {
    Disable();
}

}  // namespace Tallowick
