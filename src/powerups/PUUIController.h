// The power-up row on the game page: one button per power-up, shown and locked at level start, redrawn
// when its power-up changes; the floating message after a use; the purchase and unlock popups.
#pragma once

#include <string>
#include <vector>

#include "framework/tween/TweenCase.h"
#include "leveldata/PUType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
class Text;
}

namespace Tallowick {

class PUBehavior;
class PUUIBehavior;
class PUUIPurchasePanel;
class PUUIUnlockPanel;
class TimerVisualiser;

class PUUIController : public Platform::Component {
public:
    Platform::RectTransform* containerTransform = nullptr;
    Platform::RectTransform* floatingTextRectTransform = nullptr;
    Platform::Text* floatingText = nullptr;
    float floatingTextDelay = 1.0f;
    PUUIPurchasePanel* powerUpPurchasePanel = nullptr;
    PUUIUnlockPanel* powerUpUnlockPanel = nullptr;
    // The game page's countdown, which shows a running freeze.
    TimerVisualiser* timerVisualiser = nullptr;

    // Builds the floating message and both popups over the page.
    void BuildParts(Platform::GameObject& pageRoot);
    // One button per power-up of the controller, in its order.
    void Initialise();
    void OnLevelStarted(int levelNumber);
    void OnLevelFinished();
    void OnPowerUpUsed(PUBehavior& behavior);
    void SpawnFloatingText(const std::string& text);
    void RedrawPanels();
    void HidePanels();
    void HidePanel(PUType type);
    void ShowPanels();
    void ShowPanel(PUType type);
    PUUIBehavior* GetPanel(PUType type) const;
    const std::vector<PUUIBehavior*>& UIBehaviors() const { return uiBehaviors_; }

protected:
    void Update(float dt) override;

private:
    std::vector<PUUIBehavior*> uiBehaviors_;
    Platform::Vector2 defaultFloatingTextPosition_;
    TweenCaseRef floatingTextTweenCase_;
    int frame_ = 0;
};

}  // namespace Tallowick
