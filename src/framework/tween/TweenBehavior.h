// A component that animates one property of its own object every time the object is enabled: from or to a
// configured value, with an easing or a curve, once, a number of times or for ever (repeat, yoyo, increment).
#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/tween/Ease.h"
#include "framework/tween/PropertyTweenCase.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/util/AnimationCurve.h"
#include "platform/util/Log.h"

namespace Tallowick {

enum class LoopType : int32_t { Repeat = 0, Yoyo = 1, Increment = 2 };
enum class TweenTargetType : int32_t { From = 0, To = 1 };

// A property case that runs from a given value rather than from what it reads, so that values the property
// normalises (Euler angles past 360) keep counting.
template <class Case>
class TweenCaseFrom : public Case {
public:
    template <class Object, class Value>
    TweenCaseFrom(Object& object, Value from, Value to) : Case(object, to) {
        this->startValue = from;
    }
};

template <class C, class T>
class TweenBehavior : public Platform::Component {
public:
    float duration = 1;
    float delay = 0;
    Ease::Type easing = Ease::Type::Linear;
    bool hasCustomCurve = false;
    Platform::AnimationCurve customCurve;
    // 0 or below never matches the run counter: loops for ever.
    int32_t loopAmount = 1;
    LoopType loopType = LoopType::Repeat;
    TweenTargetType type = TweenTargetType::To;
    T target{};

    const T& initialValue() const { return initialValue_; }
    const T& startValue() const { return startValue_; }
    const T& endValue() const { return endValue_; }
    int32_t loopId() const { return loopId_; }
    const TweenCaseRef& tweenCase() const { return tweenCase_; }

    virtual T TargetValue() = 0;
    virtual void SetTargetValue(T value) = 0;

protected:
    // The animated part, looked up on first use.
    C* targetComponent() {
        if (!target_) {
            if constexpr (std::is_same_v<C, Platform::Transform>)
                target_ = &transform();
            else
                target_ = gameObject().template GetComponent<C>();
        }
        return target_;
    }
    // The tween of one run, from one end to the other over the duration, in scaled time.
    virtual TweenCaseRef StartCase(C& component, T from, T to) = 0;

    void Awake() override {
        if (!targetComponent()) {
            Platform::Log::Error("[Tween Behavior]: '{}' has nothing to animate.", gameObject().name());
            return;
        }
        initialValue_ = TargetValue();
        ready_ = true;
    }
    void OnEnable() override {
        if (!ready_) return;
        loopId_ = 0;
        if (type == TweenTargetType::To) {
            startValue_ = initialValue_;
            endValue_ = target;
        } else {
            startValue_ = target;
            endValue_ = initialValue_;
        }
        StartLoop(delay);
    }
    virtual void StartLoop(float d) {
        SetTargetValue(startValue_);
        tweenCase_ = StartCase(*targetComponent(), startValue_, endValue_);
        ++loopId_;
        tweenCase_->SetDelay(d);
        if (hasCustomCurve)
            tweenCase_->SetCurveEasing(customCurve);
        else
            tweenCase_->SetEasing(easing);
        if (loopId_ != loopAmount) tweenCase_->OnComplete([this] { OnComplete(); });
    }
    virtual void OnComplete() {
        switch (loopType) {
            case LoopType::Increment:
                IncrementLoopChangeValues();
                break;
            case LoopType::Yoyo:
                std::swap(startValue_, endValue_);
                break;
            case LoopType::Repeat:
                break;
        }
        StartLoop(0);
    }
    virtual void IncrementLoopChangeValues() {
        const T oldStart = startValue_;
        const T oldEnd = endValue_;
        startValue_ = oldEnd;
        endValue_ = oldEnd + (oldEnd - oldStart);
    }
    void OnDisable() override { TweenExtensions::KillActive(tweenCase_); }

private:
    C* target_ = nullptr;
    bool ready_ = false;
    int32_t loopId_ = 0;
    TweenCaseRef tweenCase_;
    T initialValue_{};
    T startValue_{};
    T endValue_{};
};

}  // namespace Tallowick
