/*
 * Puts a stretched image under a supplied canvas and fades its alpha between clear and opaque.
 * SetCanvas must come before Init, which creates no image without a canvas. Show and Hide share
 * one tween reference, so a new fade stops the one still running.
 */
#include "ui/DummyOverlayPanel.h"

#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Tallowick {

using namespace Platform;

void DummyOverlayPanel::SetCanvas(Canvas* canvas) {
    canvas_ = canvas;
}

void DummyOverlayPanel::Init() {
    if (!canvas_) return;
    GameObject* o = GameObject::Create("Overlay Image", &canvas_->transform());
    o->transform().SetLocalPosition({});
    o->transform().SetLocalRotation({});
    o->transform().SetLocalScale({1, 1, 1});
    auto* rect = o->AddComponent<RectTransform>();
    rect->Stretch();
    Image* img = o->AddComponent<Image>();
    // Black with zero alpha: the fades change the alpha alone, so full opacity is plain black.
    img->SetColor({0, 0, 0, 0});
    // Turned on while the image is still fully transparent, and nothing in this class turns it off
    // again.
    img->raycastTarget = true;
    image_ = img;
}

void DummyOverlayPanel::Show(float duration, TweenCase::Callback onCompleted) {
    TweenExtensions::KillActive(fadeTweenCase_);
    // Without an image no fade starts and onCompleted is not called, so a caller must not wait for
    // it.
    if (!image_) return;
    fadeTweenCase_ =
        GraphicTweenCases::DOFade(*image_, 1, duration, 0, true)->OnComplete(std::move(onCompleted));
}

void DummyOverlayPanel::Hide(float duration, TweenCase::Callback onCompleted) {
    TweenExtensions::KillActive(fadeTweenCase_);
    if (!image_) return;
    fadeTweenCase_ =
        GraphicTweenCases::DOFade(*image_, 0, duration, 0, true)->OnComplete(std::move(onCompleted));
}

void DummyOverlayPanel::Clear() {
    TweenExtensions::KillActive(fadeTweenCase_);
    // Destroys the canvas object that was passed in, and the image beneath it, so the caller must
    // not keep using that canvas. The fade is stopped first because it works on that image.
    if (canvas_) GameObject::Destroy(&canvas_->gameObject());
}

void DummyOverlayPanel::SetState(bool state) {
    if (canvas_) canvas_->SetEnabled(state);
}

}  // namespace Tallowick
