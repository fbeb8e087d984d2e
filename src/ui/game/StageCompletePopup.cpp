// The stage cover's fade and its two timing points.
#include "ui/game/StageCompletePopup.h"

#include "framework/tween/TweenExtensions.h"
#include "framework/tween/UITweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace Tallowick {

using namespace Platform;

// Plays the cover as two chained tweens: Show fades it in, full cover runs the swap and starts the
// second tween, which holds, fades out and puts the object away, 0.9 seconds in all. covering_
// records whether this popup has hidden the board, so that each push is matched by one pop however
// the showing ends. Without a canvas group the swap runs at once and the popup closes within the
// same call.
void StageCompletePopup::Show(std::function<void()> onMaxFade) {
    TweenExtensions::KillActive(fadeCase_);
    SetCovering(false);
    // A swap still waiting for its cover would be lost by the new one; it runs now instead.
    if (onMaxFade_) OnMaxFade();
    onMaxFade_ = std::move(onMaxFade);
    playing_ = true;
    gameObject().SetActive(true);
    if (canvas) canvas->SetEnabled(true);
    if (!canvasGroup) {
        OnMaxFade();
        OnFadeDone();
        return;
    }
    canvasGroup->SetAlpha(0);
    // The tween's callbacks may run after the popup is gone; the handle then tests false.
    Handle<StageCompletePopup> self(this);
    fadeCase_ = UITweenCases::DOFade(*canvasGroup, 1, FADE_IN_DURATION)
                    ->SetEasing(Ease::Type::SineOut)
                    ->OnComplete([self] {
                        if (!self) return;
                        // Covered before the swap, so the board is already hidden when it changes.
                        self->SetCovering(true);
                        self->OnMaxFade();
                        // Kept in the same field so that a new Show or OnDestroy can stop this
                        // half too.
                        self->fadeCase_ =
                            UITweenCases::DOFade(*self->canvasGroup, 0, FADE_OUT_DURATION, HOLD_DURATION)
                                ->SetEasing(Ease::Type::SineIn)
                                ->OnTimeReached(UNCOVER_AT,
                                                [self] {
                                                    if (self) self->SetCovering(false);
                                                })
                                ->OnComplete([self] {
                                    if (self) self->OnFadeDone();
                                });
                    });
}

// An active object is not enough: before the first showing it is active with its canvas disabled.
bool StageCompletePopup::IsShown() const {
    return gameObject().activeInHierarchy() && (!canvas || canvas->enabled());
}

void StageCompletePopup::OnMaxFade() {
    // Moved out and cleared before the call, so a callback that calls Show again keeps its new
    // swap.
    auto callback = std::move(onMaxFade_);
    onMaxFade_ = nullptr;
    if (callback) callback();
}

void StageCompletePopup::SetCovering(bool on) {
    if (on == covering_) return;
    RenderSystem* render = RenderSystem::Current();
    if (!render) return;
    // Changed only when a render system is there, so the flag never claims a push that was not
    // made.
    covering_ = on;
    on ? render->PushCover() : render->PopCover();
}

void StageCompletePopup::OnFadeDone() {
    SetCovering(false);
    playing_ = false;
    gameObject().SetActive(false);
}

// A cover that is put away early must not keep the board hidden.
void StageCompletePopup::OnDisable() {
    SetCovering(false);
}

void StageCompletePopup::OnDestroy() {
    SetCovering(false);
    TweenExtensions::KillActive(fadeCase_);
}

}  // namespace Tallowick
