// The wheel screen's comings and goings: in over the menu, away on a back button, and the coin balance on it.
#pragma once

#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace Tallowick {

class FortuneWheel;
class WheelScreenMove;

class FortuneSpinWheelController : public Platform::Component {
public:
    static constexpr float AWAY_TO_MENU = -4600;
    static constexpr float AWAY_TO_GAMEPLAY = 2000;

    static FortuneSpinWheelController* instance;
    Platform::Text* TotalCoins = nullptr;
    int totalCoinsValue = 0;
    Platform::GameObject* RewardScreen = nullptr;
    WheelScreenMove* mover = nullptr;
    FortuneWheel* wheel = nullptr;

    // The entry the menu makes: local x to 0.
    void Open();
    // Ignored while the wheel turns: the spin would end on a screen that is gone.
    bool OnBackBtnClick();
    bool OnBackBtnClickGamePlay();
    bool IsOpen() const { return open_; }

    void Update(float dt) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool SendAway(float x);
    bool open_ = false;
};

}  // namespace Tallowick
