// The spin logic of the wheel screen: three spins per run of the app, the spin button's caption, the credit
// of the piece the wheel stops on, the reward screen, and the interstitial after the last spin.
#pragma once

#include <functional>

#include "economy/CurrencyType.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform

namespace Tallowick {

class FortuneWheel;
struct WheelPiece;

class Demo : public Platform::Component {
public:
    static constexpr int SPINS_PER_RUN = 3;
    // Spins left in this run of the app; never saved.
    static inline int counterSpin = SPINS_PER_RUN;
    static void ResetRun() { counterSpin = SPINS_PER_RUN; }

    Platform::Button* uiSpinButton = nullptr;
    Platform::Text* uiSpinButtonText = nullptr;
    Platform::Text* RemainingSpins = nullptr;
    FortuneWheel* wheel = nullptr;
    Platform::GameObject* rewardScreen = nullptr;
    CurrencyType rewardForAdsCurrency = CurrencyType::Coins;
    // Shows the interstitial advertisement; the advertising service plugs in here.
    std::function<void()> showInterstitial;

    void Setup();
    // False when the spin is refused: none left or the wheel still turning.
    bool OnSpinClicked();
    void OnSpinEnd(const WheelPiece& piece);

protected:
    void Start() override { Setup(); }

private:
    void RefreshRemaining();
    void SetButton(bool interactable, const char* caption);
    bool listening_ = false;
};

}  // namespace Tallowick
