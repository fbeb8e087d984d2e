/*
 * Fades everything under its object through the alpha of a CanvasGroup. Init must run before Show
 * or Hide, since both use the group without a null check; the canvas and the loading object may be
 * missing. Clear stops a running fade but leaves the objects and the current alpha as they are.
 */
#include "ui/FadeOverlayPanel.h"

#include "framework/tween/TweenExtensions.h"
#include "framework/tween/UITweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace Tallowick {

void FadeOverlayPanel::Init() {
    canvas_ = gameObject().GetComponent<Platform::Canvas>();
    // The group is added rather than looked up, so Init should run once per object.
    canvasGroup_ = gameObject().AddComponent<Platform::CanvasGroup>();
    canvasGroup_->SetAlpha(0);
}

void FadeOverlayPanel::Show(float duration, TweenCase::Callback onCompleted) {
    // Show and Hide drive the same alpha; a fade left running would pull against the new one.
    TweenExtensions::KillActive(tweenCase_);
    tweenCase_ = UITweenCases::DOFade(*canvasGroup_, 1, duration, 0, true)
                     ->SetEasing(showEasingType)
                     ->OnComplete(std::move(onCompleted));
}

void FadeOverlayPanel::Hide(float duration, TweenCase::Callback onCompleted) {
    TweenExtensions::KillActive(tweenCase_);
    tweenCase_ = UITweenCases::DOFade(*canvasGroup_, 0, duration, 0, true)
                     ->SetEasing(hideEasingType)
                     ->OnComplete(std::move(onCompleted));
}

void FadeOverlayPanel::Clear() {
    TweenExtensions::KillActive(tweenCase_);
}

void FadeOverlayPanel::SetState(bool state) {
    // Switches the canvas component and not the object, which stays active.
    if (canvas_) canvas_->SetEnabled(state);
}

void FadeOverlayPanel::SetLoadingState(bool state) {
    if (loadingObject) loadingObject->SetActive(state);
}

}  // namespace Tallowick
