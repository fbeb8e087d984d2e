// Power-ups as a shop entry's reward: each row adds a stock of one power-up, with an optional icon, amount
// label and a "+n" label that floats up when the reward is paid.
#pragma once

#include <string>
#include <vector>

#include "framework/tween/TweenCase.h"
#include "leveldata/PUType.h"
#include "platform/core/Math.h"
#include "ui/rewards/Rewards.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Tallowick {

class PUReward final : public Reward {
public:
    struct PUData {
        PUType powerUpType = PUType::DestroyPlank;
        int amount = 1;
        Platform::Image* iconImage = nullptr;
        Platform::Text* amountText = nullptr;
        Platform::Text* purchaseFloatingText = nullptr;
        std::string textFormating;  // empty: the plain number
        Platform::Vector2 floatingTextPosition{};
    };
    std::vector<PUData> powerUpsData;

    void Init() override;
    void ApplyReward() override;
    // An entry none of whose power-ups the game has would take the price and add nothing.
    bool CheckDisableState() override;

private:
    std::vector<TweenCaseRef> floats_;  // per row: its rise and its fade
};

}  // namespace Tallowick
