/*
 * Turns pointer events into a pressed flag and a click, and lets Update derive the tint and a
 * springy scale from that flag. The event handlers change no visuals themselves.
 */
#include "platform/ui/Button.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {
// A stiff, lightly damped spring: a quick push in and a small overshoot on release.
constexpr float STIFFNESS = 900;
// Critical damping for this stiffness would be 2 * sqrt(900) = 60; 22 is well below, hence the
// overshoot.
constexpr float DAMPING = 22;
}  // namespace

void Button::Awake() {
    rect_ = gameObject().GetComponent<RectTransform>();
    if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && (!rect_ || rect_->interactableInTree());
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
}

// Clears without checking interactability, so a button disabled while held does not stay pressed.
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// Resets the spring, so a button hidden in mid-press returns at full size.
void Button::OnDisable() {
    pressed_ = false;
    scale_ = 1;
    velocity_ = 0;
    if (rect_) rect_->SetPressScale(1);
}

void Button::Update(float) {
    const bool on = IsInteractable();
    if (targetGraphic) targetGraphic->SetTint(!on ? disabledColor : (pressed_ ? pressedColor : normalColor));
    if (!rect_ || !pushOnPress) return;
    // Real time: buttons keep their feel while the game is paused.
    const float dt = std::fmin(Time::unscaledDeltaTime(), 1.0f / 30);
    const float target = pressed_ && on ? pressedScale : 1.0f;
    // Speed is tested too, because the scale also crosses the target in mid-swing.
    if (std::fabs(scale_ - target) < 1e-4f && std::fabs(velocity_) < 1e-3f) {
        if (scale_ != target) {
            scale_ = target;
            rect_->SetPressScale(scale_);
        }
        return;
    }
    // Velocity first, then scale from the new velocity. Pressing at rest with dt 1/60 gives 900 *
    // -0.1 / 60 = -1.5, so the scale drops to 0.975.
    velocity_ += (STIFFNESS * (target - scale_) - DAMPING * velocity_) * dt;
    scale_ += velocity_ * dt;
    rect_->SetPressScale(scale_);
}

}  // namespace Platform
