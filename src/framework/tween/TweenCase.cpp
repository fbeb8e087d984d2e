// Stepping, time callbacks and the kill/complete/pause controls of a case.
#include "framework/tween/TweenCase.h"

#include "framework/tween/AnimationCurveEasingFunction.h"
#include "framework/tween/Tween.h"

namespace Tallowick {

// Holds the controls that callers use on a case and the bookkeeping the engine needs at its end.
// Most controls just set fields and return a reference to the case, so calls can be chained; the
// engine acts on those fields in its next pass. StartTween registers the case, Kill queues its
// removal, and OnRemoved clears the registration. Callbacks and an owned curve live in extras that
// are allocated on demand.
TweenCase::~TweenCase() = default;

TweenCase::Extras& TweenCase::GetExtras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

TweenCaseRef TweenCase::StartTween() {
    // One start per case: started_ is set before Register and stays set even if that refuses the
    // case. A case killed beforehand is not registered at all.
    if (!started_ && !isKilling) {
        started_ = true;
        Tween::Register(this);
    }
    return Self();
}

TweenCaseRef TweenCase::SetDelay(float value) {
    delay = value;
    // Starts the wait afresh, even if part of the old delay had passed.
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
    easeFormula_ = Ease::GetFormula(type);
    inlineEase_ = type == Ease::Type::Linear    ? InlineEase::Linear
                  : type == Ease::Type::QuadIn  ? InlineEase::QuadIn
                  : type == Ease::Type::QuadOut ? InlineEase::QuadOut
                                                : InlineEase::None;
    // Frees an earlier curve only now that easeFunction points elsewhere.
    if (extras_) extras_->ownedEasing.reset();
    return Self();
}

TweenCaseRef TweenCase::SetCurveEasing(Platform::AnimationCurve curve) {
    auto easing = std::make_unique<AnimationCurveEasingFunction>(std::move(curve));
    easeFunction = easing.get();
    easeFormula_ = nullptr;
    inlineEase_ = InlineEase::None;
    // easeFunction points into this owned object; moving the unique_ptr does not change the
    // object's address.
    GetExtras().ownedEasing = std::move(easing);
    return Self();
}

// The function is borrowed, so it must outlive its use by the case; null selects linear.
TweenCaseRef TweenCase::SetCustomEasing(const Ease::IEasingFunction* function) {
    easeFunction = function ? function : Ease::GetFunction(Ease::Type::Linear);
    easeFormula_ = function ? nullptr : Ease::GetFormula(Ease::Type::Linear);
    inlineEase_ = function ? InlineEase::None : InlineEase::Linear;
    if (extras_) extras_->ownedEasing.reset();
    return Self();
}

TweenCaseRef TweenCase::OnComplete(Callback callback) {
    if (callback) GetExtras().tweenCompleted.Add(std::move(callback));
    return Self();
}

TweenCaseRef TweenCase::OnTimeReached(float t, Callback callback) {
    // The time is compared with the state, which is 1 at completion, so 0.5 means halfway and not
    // half a second.
    GetExtras().callbackData.push_back({t, std::move(callback)});
    hasTimeCallbacks_ = true;
    return Self();
}

TweenCaseRef TweenCase::Kill() {
    if (!isKilling) {
        isActive_ = false;
        // The flag lets a case into the kill queue once at most, however often Kill is called.
        isKilling = true;
        // A case that was never registered has nothing to remove.
        if (activeId_ >= 0) Tween::QueueKill(this);
    }
    return Self();
}

TweenCaseRef TweenCase::Complete() {
    // RunPass skips paused cases, so a paused one could not finish without this.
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
    // Rewinds the progress alone: the delay and the completed flag stay, and time callbacks that
    // have fired do not return.
    state = 0;
    return Self();
}

void TweenCase::FireTimeCallbacks() {
    // By index, through the extras each time: a callback may add further time callbacks to this case.
    for (std::size_t i = 0; i < extras_->callbackData.size();) {
        auto& list = extras_->callbackData;
        if (list[i].t <= state) {
            // Moved out and erased before the call, so it cannot fire twice and survives the list
            // growing. At state 0.6, entries 0.2, 0.9 and 0.5 fire the first and third; the index
            // stays put after an erase.
            Callback callback = std::move(list[i].callback);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            if (callback) callback();
        } else {
            ++i;
        }
    }
    hasTimeCallbacks_ = !extras_->callbackData.empty();
}

void TweenCase::InvokeCompleteEvent() {
    if (extras_ && extras_->tweenCompleted) extras_->tweenCompleted.Invoke();
}

void TweenCase::OnRemoved() {
    // With the id at -1, a later Kill through an outside reference queues nothing.
    activeId_ = -1;
    isActive_ = false;
    DropCallbacks();
}

void TweenCase::DropCallbacks() {
    hasTimeCallbacks_ = false;
    if (!extras_) return;
    // Clears the callbacks but keeps the extras, because easeFunction may still point to the curve
    // they own.
    extras_->tweenCompleted.Clear();
    extras_->callbackData.clear();
}

}  // namespace Tallowick
