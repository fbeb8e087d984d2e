// The level label, one in the scene: the main menu and the game page show and hide the same label, so
// whether it is displayed is shared state.
#pragma once

#include "platform/core/Component.h"
#include "ui/UIScaleAnimation.h"

namespace Platform {
class Text;
}

namespace Tallowick {

class UILevelNumberText : public Platform::Component {
public:
    static constexpr const char* LEVEL_LABEL = "LEVEL {0}";
    static constexpr float SCALE_MULTIPLIER = 1.05f;
    static constexpr float SCALE_DURATION = 0.5f;

    UIScaleAnimation uIScalableObject;

    static UILevelNumberText* Instance();
    static Platform::Text* LevelNumberText();
    static UIScaleAnimation* UIScalableObject();
    static bool IsDisplayed();

    // Showing while displayed does nothing, unless a hide is still running: the show then wins.
    static void Show(bool immediately);
    static void Hide(bool immediately);
    void UpdateLevelNumber(int number);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool hiding_ = false;
};

}  // namespace Tallowick
