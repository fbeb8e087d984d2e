// The game page's speech box in which tutorials write their instructions; it bounces in where it is told.
#pragma once

#include <string>

#include "framework/tween/SimpleBounce.h"
#include "platform/core/Math.h"

namespace Platform {
class RectTransform;
class Text;
class Transform;
}  // namespace Platform

namespace Tallowick {

class MessageBox {
public:
    Platform::RectTransform* rectTransform = nullptr;
    Platform::Text* messageText = nullptr;
    SimpleBounce bounceEffect;

    void Init();
    // Sets the text and moves the box so that its world height is position.y.
    void Activate(const std::string& text, Platform::Vector3 position, int fontSize);
    void Disable();
    // Lifts the box onto the tutorial canvas so that it stays above the tutorial's dimming.
    void ActivateTutorial();

    // Where ActivateTutorial lifts the box; the tutorial overlay sets it.
    static void SetTutorialCanvas(Platform::Transform* canvas);
};

}  // namespace Tallowick
