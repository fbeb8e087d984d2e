// An overlay panel that wipes a tall gradient down over the screen and on down off it.
#pragma once

#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Gradient.h"
#include "ui/IOverlayPanel.h"

namespace Platform {
class Canvas;
class CanvasScaler;
class RawImage;
}  // namespace Platform

namespace Tallowick {

// Being a Component lets it sit on a child of the UI root, where Overlay::Init finds it by a cast
// to IOverlayPanel; its object then owns it.
class SwapOverlayPanel : public Platform::Component, public IOverlayPanel {
public:
    Platform::RawImage* image = nullptr;
    // Init bakes this into the image's size and texture, so a later change needs another Init to
    // show.
    Platform::Gradient gradient;
    Platform::GameObject* loadingObject = nullptr;

    void Init() override;
    void Clear() override;
    void Show(float duration, TweenCase::Callback onCompleted) override;
    void Hide(float duration, TweenCase::Callback onCompleted) override;
    void SetState(bool state) override;
    void SetLoadingState(bool state) override;

    Platform::Vector2 size() const { return size_; }
    Platform::Vector2 center() const { return center_; }

private:
    // Zero until Init; Show and Hide take their distances from it.
    Platform::Vector2 size_{};
    Platform::Vector2 center_{};
    Platform::Canvas* canvas_ = nullptr;
    Platform::CanvasScaler* scaler_ = nullptr;
    TweenCaseRef tweenCase_;
};

}  // namespace Tallowick
