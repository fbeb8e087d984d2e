// A running animation or timer: delay, progress, easing, one-shot time callbacks and completion.
//
// Ownership: cases are reference counted (TweenRef). Make them with MakeTween<T>(...); the engine keeps
// a reference from StartTween until the case is removed at the end of a pass, and anyone else may keep
// one for as long as they like, so ExistsAndActive/KillActive on a long-finished case is safe. When the
// engine removes a case it drops its completion and time callbacks, which breaks the cycle a collection
// forms with its cases and frees whatever the callbacks captured.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/tween/Ease.h"
#include "framework/tween/TweenRef.h"
#include "framework/tween/UpdateMethod.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/util/AnimationCurve.h"

namespace Tallowick {

class TweenCase;
using TweenCaseRef = TweenRef<TweenCase>;

class TweenCase : public TweenRefCounted {
public:
    using Callback = SimpleCallback::Listener;

    TweenCase() = default;
    ~TweenCase() override;
    TweenCase(const TweenCase&) = delete;
    TweenCase& operator=(const TweenCase&) = delete;

    // Registers the case in the array of its update method. A case starts once; later calls do nothing.
    virtual TweenCaseRef StartTween();
    // False when the target is gone: the engine kills the case without completing it.
    virtual bool Validate() = 0;
    // Applies the current state to the target.
    virtual void Invoke(float deltaTime) = 0;
    // Puts the target in its final state.
    virtual void DefaultComplete() = 0;

    int ActiveID() const { return activeId_; }
    bool IsActive() const { return isActive_; }
    float CurrentDelay() const { return currentDelay; }
    float Delay() const { return delay; }
    float State() const { return state; }
    UpdateMethod GetUpdateMethod() const { return updateMethod; }
    float Duration() const { return duration; }
    bool IsPaused() const { return isPaused; }
    bool IsUnscaled() const { return isUnscaled; }
    bool IsCompleted() const { return isCompleted; }
    bool IsKilling() const { return isKilling; }
    Platform::GameObject* ParentObject() const { return parentObject.Get(); }

    TweenCaseRef SetDelay(float value);
    TweenCaseRef SetDuration(float value);
    TweenCaseRef SetUnscaledMode(bool unscaled);
    // Only meaningful before StartTween.
    TweenCaseRef SetUpdateMethod(UpdateMethod method);
    TweenCaseRef SetEasing(Ease::Type type);
    TweenCaseRef SetCurveEasing(Platform::AnimationCurve curve);
    // Not owned: the function must outlive the case (the table and the named curves do).
    TweenCaseRef SetCustomEasing(const Ease::IEasingFunction* function);
    TweenCaseRef OnComplete(Callback callback);
    // Called once, on the first step whose state reaches t (never on the completing step).
    TweenCaseRef OnTimeReached(float t, Callback callback);

    // Queues the case for removal at the end of its phase's pass, without completing it.
    TweenCaseRef Kill();
    // Finishes the case on the next pass: final state, completion callback, removal.
    TweenCaseRef Complete();
    TweenCaseRef Pause();
    TweenCaseRef Resume();
    TweenCaseRef Reset();

    float Interpolate(float p) const {
        // The commonest easings computed in place (the same expressions as their table entries).
        switch (inlineEase_) {
            case InlineEase::Linear:
                return p;
            case InlineEase::QuadIn:
                return p * p;
            case InlineEase::QuadOut:
                return -(p * (p - 2.0f));
            case InlineEase::None:
                break;
        }
        return easeFormula_ ? easeFormula_(p) : easeFunction->Interpolate(p);
    }
    inline void UpdateState(float deltaTime);
    void UpdateDelay(float deltaTime) { currentDelay += deltaTime; }
    void InvokeCompleteEvent();

protected:
    TweenCaseRef Self() { return TweenCaseRef(this); }

private:
    friend class Tween;
    friend struct TweenEngineAccess;  // the engine's bookkeeping in Tween.cpp

    struct TimeCallback {
        float t;
        Callback callback;
    };
    // What only setup and completion touch, made on first use.
    struct Extras {
        SimpleCallback tweenCompleted;
        std::vector<TimeCallback> callbackData;
        std::unique_ptr<Ease::IEasingFunction> ownedEasing;
    };
    Extras& GetExtras();
    void FireTimeCallbacks();
    // Called by the engine when the case leaves its array.
    void OnRemoved();
    void DropCallbacks();

    // Everything a step reads lies in the first cache line of the case; keep the order.
    int activeId_ = -1;

protected:
    float state = 0;
    float duration = 0;
    float delay = 0;
    float currentDelay = 0;
    const Ease::IEasingFunction* easeFunction = Ease::GetFunction(Ease::Type::Linear);

private:
    // Set for table easings: one direct call per step instead of a virtual one.
    Ease::Formula easeFormula_ = Ease::GetFormula(Ease::Type::Linear);

protected:
    UpdateMethod updateMethod = UpdateMethod::Frame;
    bool isPaused = false;
    bool isUnscaled = false;
    bool isCompleted = false;
    bool isKilling = false;
    // Cases without a target (timers, value callbacks) clear this; the engine then skips Validate.
    bool validatesTarget = true;

private:
    bool isActive_ = false;
    bool started_ = false;
    bool hasTimeCallbacks_ = false;
    // Lets the engine step its own float case without a virtual call (the commonest case by far).
    bool engineFloat_ = false;
    enum class InlineEase : uint8_t { None, Linear, QuadIn, QuadOut };
    InlineEase inlineEase_ = InlineEase::Linear;

protected:
    Platform::Handle<Platform::GameObject> parentObject;

private:
    std::unique_ptr<Extras> extras_;
};

inline void TweenCase::UpdateState(float deltaTime) {
    // A zero duration finishes on its first step (0/0 would leave the state NaN for ever).
    float d = duration > 0 ? deltaTime / duration : 1.0f;
    if (d > 1) d = 1;
    state += d;
    if (state >= 1) {
        isCompleted = true;
        return;
    }
    if (hasTimeCallbacks_) FireTimeCallbacks();
}

}  // namespace Tallowick
