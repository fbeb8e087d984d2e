// One currency: its configuration from content and its saved balance.
#pragma once

#include <string>
#include <tuple>

#include "economy/CurrencyType.h"
#include "framework/save/ISaveObject.h"
#include "framework/utils/Callbacks.h"

namespace Tallowick {

class Currency;
using CurrencyCallback = MulticastCallback<Currency&, int>;

class Currency {
public:
    // Saved record "currency:N"; -1 means the balance was never written.
    class Save final : public SaveRecord<Save> {
    public:
        int32_t amount = -1;
        // Pending credits are folded in here, so that any save point (focus loss, quit) stores them.
        Currency* owner = nullptr;
        void Flush() override;
        static constexpr auto Fields() { return std::tuple{SaveField("amount", &Save::amount)}; }
    };

    struct FloatingCloudCase {
        bool addToCloud = true;
        float radius = 200;
    };

    CurrencyType currencyType = CurrencyType::Coins;
    int defaultAmount = 0;
    std::string icon;  // name of the icon the UI draws
    bool displayAlways = false;
    FloatingCloudCase floatingCloud;

    CurrencyType Type() const { return currencyType; }
    int DefaultAmount() const { return defaultAmount; }
    // Reads the record directly; no event, no save request.
    int Amount() const { return save_ ? save_->amount : 0; }
    void SetAmount(int amount) {
        if (save_) save_->amount = amount;
    }
    std::string AmountFormatted() const;

    CurrencyCallback& OnCurrencyChanged() { return onChanged_; }
    void InvokeChangeEvent(int difference) { onChanged_.Invoke(*this, difference); }
    void SetSave(Save* save) { save_ = save; }
    Save* GetSave() const { return save_; }

private:
    Save* save_ = nullptr;
    CurrencyCallback onChanged_;
};

// A price tag in one currency.
struct CurrencyPrice {
    static constexpr const char* TEXT_FORMAT = "<sprite name={0}>{1}";
    CurrencyType currencyType = CurrencyType::Coins;
    int price = 0;

    CurrencyPrice() = default;
    CurrencyPrice(CurrencyType type, int p) : currencyType(type), price(p) {}
    std::string FormattedPrice() const;
    bool EnoughMoneyOnBalance() const;
    // False (and nothing taken) when the balance is short.
    bool SubstractFromBalance() const;
    std::string GetTextWithIcon() const;
};

}  // namespace Tallowick
