// One power-up button: icon on its tinted face, the stock or buy badge, the lock below its level, the
// selection outline, the busy overlay and the freeze countdown.
#pragma once

#include "platform/core/Component.h"
#include "powerups/PUBehavior.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Tallowick {

class PUUIController;

class PUUIBehavior : public Platform::Component {
public:
    Platform::Image* backgroundImage = nullptr;
    Platform::Image* iconImage = nullptr;
    Platform::GameObject* defaultElementsObject = nullptr;
    Platform::GameObject* amountContainerObject = nullptr;
    Platform::Text* amountText = nullptr;
    Platform::GameObject* amountPurchaseObject = nullptr;
    Platform::GameObject* busyStateVisualsObject = nullptr;
    Platform::GameObject* selectedOutlineObject = nullptr;
    Platform::GameObject* timerObject = nullptr;
    Platform::Text* timerText = nullptr;
    Platform::Image* timerBackground = nullptr;
    Platform::GameObject* lockStateObject = nullptr;
    Platform::Text* lockText = nullptr;
    Platform::Button* button = nullptr;
    PUUIController* panel = nullptr;

    void Initialise(PUBehavior& behavior);
    void Redraw();
    void SetBlockState(int levelNumber);
    void Activate();
    void Disable();
    void OnLevelFinished();
    void OnButtonClicked();
    // Every second frame while a freeze runs.
    void UpdateTimer();

    PUBehavior* Behavior() const { return behavior_; }
    bool IsActive() const { return isActive_; }
    bool IsLocked() const { return isLocked_; }
    bool IsTimerActive() const { return isTimerActive_; }

private:
    void StopTimer();
    PUBehavior* behavior_ = nullptr;
    bool isActive_ = false;
    bool isLocked_ = false;
    bool isTimerActive_ = false;
};

}  // namespace Tallowick
