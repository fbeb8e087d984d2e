// The generic value animation of one property of a scene object's part (transform, graphic, audio source).
//
// The start value is read when the case is made; each step writes start + (result - start) * eased state,
// unclamped so that overshooting easings overshoot; completion writes the result. The case is valid while
// the owning scene object (and the part itself, when it is a component) exists.
//
// A new family member is a property description plus a factory, e.g.
//   struct VolumeProperty {
//       using Object = Platform::AudioSource;
//       using Value = float;
//       static float Get(const Platform::AudioSource& a) { return a.volume(); }
//       static void Set(Platform::AudioSource& a, float v) { a.SetVolume(v); }
//   };
//   TweenCaseRef DOVolume(Platform::AudioSource& a, float to, float time, float delay = 0,
//                         bool unscaledTime = false, UpdateMethod m = UpdateMethod::Frame) {
//       return StartTweenCase<PropertyTweenCase<VolumeProperty>>(time, delay, unscaledTime, m, a, to);
//   }
// A property whose values do not blend as a + (b - a) * t supplies `static Value Lerp(Value, Value, float)`.
#pragma once

#include <type_traits>
#include <utility>

#include "framework/tween/TweenCaseFunction.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Tallowick {

template <class Property, class Value>
Value PropertyLerp(const Value& a, const Value& b, float t) {
    if constexpr (requires { Property::Lerp(a, b, t); })
        return Property::Lerp(a, b, t);
    else
        return a + (b - a) * t;
}

template <class Property>
class PropertyTweenCase : public TweenCaseFunction<typename Property::Object*, typename Property::Value> {
public:
    using Object = typename Property::Object;
    using Value = typename Property::Value;

    PropertyTweenCase(Object& target, Value result)
        : TweenCaseFunction<Object*, Value>(&target, std::move(result)) {
        this->startValue = Property::Get(target);
        this->parentObject = Platform::Handle<Platform::GameObject>(&target.gameObject());
        if constexpr (std::is_base_of_v<Platform::Object, Object>)
            targetLife_ = Platform::Handle<Platform::Object>(&target);
    }

    bool Validate() override {
        if constexpr (std::is_base_of_v<Platform::Object, Object>)
            if (!targetLife_) return false;
        return static_cast<bool>(this->parentObject);
    }
    void Invoke(float) override {
        Property::Set(*this->tweenObject, PropertyLerp<Property>(this->startValue, this->resultValue,
                                                                 this->Interpolate(this->state)));
    }
    void DefaultComplete() override { Property::Set(*this->tweenObject, this->resultValue); }

private:
    Platform::Handle<Platform::Object> targetLife_;
};

// Makes a case, applies the factory settings every member shares and starts it.
template <class Case, class... Args>
TweenRef<Case> StartTweenCase(float time, float delay, bool unscaledTime, UpdateMethod method,
                              Args&&... args) {
    TweenRef<Case> c = MakeTween<Case>(std::forward<Args>(args)...);
    c->SetDelay(delay);
    c->SetDuration(time);
    c->SetUnscaledMode(unscaledTime);
    c->SetUpdateMethod(method);
    c->StartTween();
    return c;
}

}  // namespace Tallowick
