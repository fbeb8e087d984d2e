// An overlay panel that fades its whole canvas in and out through a group opacity.
#pragma once

#include "framework/tween/Ease.h"
#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"
#include "ui/IOverlayPanel.h"

namespace Platform {
class Canvas;
class CanvasGroup;
}  // namespace Platform

namespace Tallowick {

// Sits on the object that carries the canvas, and is driven through IOverlayPanel.
class FadeOverlayPanel : public Platform::Component, public IOverlayPanel {
public:
    // Read when Show starts, so a change does not affect a fade already running.
    Ease::Type showEasingType = Ease::Type::Linear;
    Ease::Type hideEasingType = Ease::Type::Linear;
    // Optional: when null, SetLoadingState does nothing.
    Platform::GameObject* loadingObject = nullptr;

    void Init() override;
    void Clear() override;
    void Show(float duration, TweenCase::Callback onCompleted) override;
    void Hide(float duration, TweenCase::Callback onCompleted) override;
    void SetState(bool state) override;
    void SetLoadingState(bool state) override;
    Platform::CanvasGroup* canvasGroup() const { return canvasGroup_; }

private:
    // Null until Init adds it; Show and Hide require it.
    Platform::CanvasGroup* canvasGroup_ = nullptr;
    // Looked up on the same object in Init; when none is found, SetState has no effect.
    Platform::Canvas* canvas_ = nullptr;
    // The latest fade, kept so that either direction can stop the other.
    TweenCaseRef tweenCase_;
};

}  // namespace Tallowick
