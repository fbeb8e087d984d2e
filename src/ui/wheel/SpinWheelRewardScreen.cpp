/*
 * Prints the stored amount whenever the screen is enabled, so it must be saved before the screen
 * is shown; collecting merely hides the screen.
 */
#include "ui/wheel/SpinWheelRewardScreen.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace Tallowick {

void SpinWheelRewardScreen::Refresh() {
    if (RewardCoinsAmount)
        RewardCoinsAmount->SetText(fmt::format("{} Coins", Platform::KeyValueStore::GetInt(KEY)));
}

void SpinWheelRewardScreen::CollectBtn() { gameObject().SetActive(false); }

}  // namespace Tallowick
