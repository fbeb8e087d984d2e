/*
 * Slides the wheel screen in and out and keeps its coin label current. Open and the two back
 * buttons steer the mover, and SendAway refuses to leave during a spin.
 */
#include "ui/wheel/FortuneSpinWheelController.h"

#include <fmt/format.h>

#include "economy/CurrenciesController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/wheel/FortuneWheel.h"
#include "ui/wheel/WheelScreenMove.h"

namespace Tallowick {

FortuneSpinWheelController* FortuneSpinWheelController::instance = nullptr;

// The first instance keeps the shared pointer; OnDestroy clears it only if it is that one.
void FortuneSpinWheelController::Awake() {
    if (!instance) instance = this;
}

void FortuneSpinWheelController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FortuneSpinWheelController::Update(float) {
    // Nothing else gives the label a meaning: it shows the coin balance.
    if (CurrenciesController::IsInitialised()) totalCoinsValue = CurrenciesController::Get(CurrencyType::Coins);
    if (!TotalCoins) return;
    // Sixteen characters hold any 32-bit int with its sign and the terminator. Comparing first
    // avoids setting the same text every frame.
    char digits[16];
    *fmt::format_to_n(digits, sizeof digits - 1, "{}", totalCoinsValue).out = '\0';
    if (TotalCoins->text() != digits) TotalCoins->SetText(digits);
}

void FortuneSpinWheelController::Open() {
    gameObject().SetActive(true);
    open_ = true;
    if (mover) mover->MoveTo(0);
}

bool FortuneSpinWheelController::OnBackBtnClick() { return SendAway(AWAY_TO_MENU); }
bool FortuneSpinWheelController::OnBackBtnClickGamePlay() { return SendAway(AWAY_TO_GAMEPLAY); }

bool FortuneSpinWheelController::SendAway(float x) {
    if (wheel && wheel->IsSpinning()) return false;
    open_ = false;
    // The callback runs when the move ends, and the reward screen may be destroyed by then, so it
    // holds a handle it can test.
    Platform::Handle<Platform::GameObject> reward(RewardScreen);
    if (mover) {
        mover->MoveTo(x, [reward] {
            if (reward) reward->SetActive(false);
        });
    } else if (RewardScreen) {
        RewardScreen->SetActive(false);
    }
    return true;
}

}  // namespace Tallowick
