/*
 * Runs the spin button from press to payout. A press takes one spin from counterSpin and starts
 * the wheel, whose onSpinEnd callback leads to OnSpinEnd, where the prize is credited and the
 * button set for the next round. The counter is static, so all instances share it and a rebuilt
 * screen goes on with the spins that are left.
 */
#include "ui/wheel/Demo.h"

#include <fmt/format.h>

#include "economy/CurrenciesController.h"
#include "platform/core/GameObject.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "ui/wheel/FortuneWheel.h"
#include "ui/wheel/SpinWheelRewardScreen.h"

namespace Tallowick {

// May be called again, as OnSpinClicked does after a refused spin: listening_ keeps the press
// handler from being added twice, and a turning wheel keeps its "Spinning" caption.
void Demo::Setup() {
    if (!listening_ && uiSpinButton) {
        listening_ = true;
        uiSpinButton->onClick.AddListener([this] { OnSpinClicked(); });
    }
    RefreshRemaining();
    if (wheel && wheel->IsSpinning()) return;
    if (counterSpin == 0)
        SetButton(false, "COMPLETED");
    else
        SetButton(true, "SPIN");
}

void Demo::RefreshRemaining() {
    if (RemainingSpins) RemainingSpins->SetText(fmt::format("remaining spins : 0{}", counterSpin));
}

void Demo::SetButton(bool interactable, const char* caption) {
    if (uiSpinButton) uiSpinButton->SetInteractable(interactable);
    if (uiSpinButtonText) uiSpinButtonText->SetText(caption);
}

bool Demo::OnSpinClicked() {
    // The button is off in both cases; a press that slips through still must not spin for free.
    if (!wheel || wheel->IsSpinning() || counterSpin <= 0) return false;
    counterSpin = counterSpin > 0 ? counterSpin - 1 : 0;
    RefreshRemaining();
    SetButton(false, "Spinning");
    // Set before Spin so the callback is in place whenever the wheel lands.
    wheel->onSpinEnd = [this](const WheelPiece& piece) { OnSpinEnd(piece); };
    if (!wheel->Spin()) {
        Platform::Log::Error("[Wheel]: the wheel has no piece that can be won; the spin is given back");
        // Undoes the decrement above, so 3 goes to 2 and back to 3; Setup then restores the label
        // and the button.
        ++counterSpin;
        Setup();
        return false;
    }
    return true;
}

void Demo::OnSpinEnd(const WheelPiece& piece) {
    Platform::Log::Info(" <b>Index:</b> {}           <b>Label:</b> {}\n <b>Amount:</b> {}      <b>Chance:</b> {}%",
                        piece.Index, piece.Label, piece.Amount, piece.Chance);
    // Stored before the reward screen is refreshed or shown, since that screen reads the amount
    // from here.
    Platform::KeyValueStore::SetInt(SpinWheelRewardScreen::KEY, piece.Amount);
    if (CurrenciesController::IsInitialised()) CurrenciesController::Add(rewardForAdsCurrency, piece.Amount);
    if (rewardScreen) {
        // Shown again when already up, so it reads the new amount.
        if (rewardScreen->activeSelf())
            if (auto* screen = rewardScreen->GetComponent<SpinWheelRewardScreen>()) screen->Refresh();
        rewardScreen->SetActive(true);
    }
    if (counterSpin > 0) {
        SetButton(true, "SPIN");
        return;
    }
    counterSpin = 0;
    SetButton(false, "COMPLETED");
    if (showInterstitial) showInterstitial();
}

}  // namespace Tallowick
