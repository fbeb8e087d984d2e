// Stepping, time callbacks and the kill/complete/pause controls of a case.
#include "framework/tween/TweenCase.h"

#include "framework/tween/AnimationCurveEasingFunction.h"
#include "framework/tween/Tween.h"

namespace Tallowick {

TweenCase::~TweenCase() = default;

TweenCaseRef TweenCase::StartTween() {
    if (!started_ && !isKilling) {
        started_ = true;
        Tween::Register(this);
    }
    return Self();
}

TweenCaseRef TweenCase::SetDelay(float value) {
    delay = value;
    currentDelay = 0;
    return Self();
}

TweenCaseRef TweenCase::SetDuration(float value) {
    duration = value;
    return Self();
}

TweenCaseRef TweenCase::SetUnscaledMode(bool unscaled) {
    isUnscaled = unscaled;
    return Self();
}

TweenCaseRef TweenCase::SetUpdateMethod(UpdateMethod method) {
    // Moving a registered case would leave it in the wrong array.
    if (!started_) updateMethod = method;
    return Self();
}

TweenCaseRef TweenCase::SetEasing(Ease::Type type) {
    easeFunction = Ease::GetFunction(type);
    ownedEasing_.reset();
    return Self();
}

TweenCaseRef TweenCase::SetCurveEasing(Platform::AnimationCurve curve) {
    auto easing = std::make_unique<AnimationCurveEasingFunction>(std::move(curve));
    easeFunction = easing.get();
    ownedEasing_ = std::move(easing);
    return Self();
}

TweenCaseRef TweenCase::SetCustomEasing(const Ease::IEasingFunction* function) {
    easeFunction = function ? function : Ease::GetFunction(Ease::Type::Linear);
    ownedEasing_.reset();
    return Self();
}

TweenCaseRef TweenCase::OnComplete(Callback callback) {
    tweenCompleted.Add(std::move(callback));
    return Self();
}

TweenCaseRef TweenCase::OnTimeReached(float t, Callback callback) {
    callbackData.push_back({t, std::move(callback)});
    return Self();
}

TweenCaseRef TweenCase::Kill() {
    if (!isKilling) {
        isActive_ = false;
        isKilling = true;
        // A case that was never registered has nothing to remove.
        if (activeId_ >= 0) Tween::QueueKill(this);
    }
    return Self();
}

TweenCaseRef TweenCase::Complete() {
    isPaused = false;
    state = 1;
    isCompleted = true;
    return Self();
}

TweenCaseRef TweenCase::Pause() {
    isPaused = true;
    return Self();
}

TweenCaseRef TweenCase::Resume() {
    isPaused = false;
    return Self();
}

TweenCaseRef TweenCase::Reset() {
    state = 0;
    return Self();
}

void TweenCase::UpdateState(float deltaTime) {
    // A zero duration finishes on its first step (0/0 would leave the state NaN for ever).
    float d = duration > 0 ? deltaTime / duration : 1.0f;
    if (d > 1) d = 1;
    state += d;
    if (state >= 1) {
        isCompleted = true;
        return;
    }
    if (!callbackData.empty()) FireTimeCallbacks();
}

void TweenCase::FireTimeCallbacks() {
    // By index: a callback may add further time callbacks to this case.
    for (std::size_t i = 0; i < callbackData.size();) {
        if (callbackData[i].t <= state) {
            Callback callback = std::move(callbackData[i].callback);
            callbackData.erase(callbackData.begin() + static_cast<std::ptrdiff_t>(i));
            if (callback) callback();
        } else {
            ++i;
        }
    }
}

void TweenCase::InvokeCompleteEvent() {
    if (tweenCompleted) tweenCompleted.Invoke();
}

void TweenCase::OnRemoved() {
    activeId_ = -1;
    isActive_ = false;
    tweenCompleted.Clear();
    callbackData.clear();
}

}  // namespace Tallowick
