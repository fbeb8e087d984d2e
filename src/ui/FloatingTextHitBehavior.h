// Floating text for a hit: appears big and tilted, settles upright and to its size, then deactivates.
#pragma once

#include "framework/tween/Ease.h"
#include "framework/tween/TweenCase.h"
#include "ui/FloatingTextBaseBehavior.h"

namespace Tallowick {

class FloatingTextHitBehavior : public FloatingTextBaseBehavior {
public:
    Platform::Text* floatingText = nullptr;
    float delay = 0.1f;
    float disableDelay = 0.3f;
    float startScale = 1.6f;
    float time = 0.3f;
    Ease::Type easing = Ease::Type::BackOut;
    float scaleTime = 0.3f;
    Ease::Type scaleEasing = Ease::Type::QuadOut;

    void Activate(const std::string& text, Platform::Color color) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Platform::Vector3 defaultScale_{1, 1, 1};
    TweenCaseRef delayCase_, rotateCase_, scaleCase_, disableCase_;
};

}  // namespace Tallowick
