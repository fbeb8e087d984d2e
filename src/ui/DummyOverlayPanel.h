// The temporary overlay: a transparent image over the whole screen that fades to black and back.
#pragma once

#include "framework/tween/TweenCase.h"
#include "platform/core/Object.h"
#include "ui/IOverlayPanel.h"

namespace Platform {
class Canvas;
class Image;
}  // namespace Platform

namespace Tallowick {

class DummyOverlayPanel : public IOverlayPanel {
public:
    void SetCanvas(Platform::Canvas* canvas);
    void Init() override;
    void Clear() override;
    void Show(float duration, TweenCase::Callback onCompleted) override;
    void Hide(float duration, TweenCase::Callback onCompleted) override;
    void SetState(bool state) override;
    void SetLoadingState(bool) override {}

    Platform::Image* image() const { return image_.Get(); }
    Platform::Canvas* canvas() const { return canvas_.Get(); }

private:
    Platform::Handle<Platform::Canvas> canvas_;
    Platform::Handle<Platform::Image> image_;
    TweenCaseRef fadeTweenCase_;
};

}  // namespace Tallowick
