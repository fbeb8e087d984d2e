// The coin pill: an icon and the balance, redrawn while it is shown.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "ui/game/ICoinBalance.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Tallowick {

class CurrencyUIPanelSimple : public Platform::Component {
public:
    Platform::Image* iconImage = nullptr;
    Platform::Text* amountText = nullptr;
    // "1.5K" rather than "1,500".
    bool useFormattedAmount = true;

    // Null: the coins, once the currencies are up; before that the pill reads 0.
    void Init(ICoinBalance* balance = nullptr);
    // Shows the balance and follows its changes.
    void Activate();
    void Disable();

    void Redraw(int amount);
    // Groups of three digits, "1,250".
    static std::string FormatAmount(int amount);

protected:
    void OnDestroy() override;

private:
    ICoinBalance* balance_ = nullptr;
    SimpleIntCallback::Token token_ = 0;
};

}  // namespace Tallowick
