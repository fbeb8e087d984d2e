// Value animations of a transform: scale, position, rotation, and the two-stage and ping-pong scales.
#pragma once

#include "framework/tween/Ease.h"
#include "framework/tween/PropertyTweenCase.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace Tallowick {

// Supplies the engine's transform animations. Small property structs tell PropertyTweenCase,
// through static Get and Set calls, which value of a transform to read and write, and the aliases
// each bind one struct to it. Scaling in two stages or there and back does not fit that pattern,
// so PushScale and PingPongScale are cases of their own. The DO functions return a TweenCaseRef
// through which a caller can add callbacks, pause or kill the animation. Whatever the kind,
// RunPass drives a case by calling Validate, then Invoke and, once it has completed,
// DefaultComplete.
struct TransformTweenCases {
    struct LocalScaleProperty {
        using Object = Platform::Transform;
        using Value = Platform::Vector3;
        static Value Get(const Object& t) { return t.localScale(); }
        static void Set(Object& t, Value v) { t.SetLocalScale(v); }
    };
    struct PositionProperty {
        using Object = Platform::Transform;
        using Value = Platform::Vector3;
        static Value Get(const Object& t) { return t.position(); }
        static void Set(Object& t, Value v) { t.SetPosition(v); }
    };
    struct LocalPositionProperty {
        using Object = Platform::Transform;
        using Value = Platform::Vector3;
        static Value Get(const Object& t) { return t.localPosition(); }
        static void Set(Object& t, Value v) { t.SetLocalPosition(v); }
    };
    // Euler angles blend per component and become a rotation every step.
    struct EulerRotationProperty {
        using Object = Platform::Transform;
        using Value = Platform::Vector3;
        static Value Get(const Object& t) { return t.eulerAngles(); }
        // Because the components blend separately, the path follows the numbers and not the
        // shortest turn: from 350 to 10 degrees a linear blend is at 180 halfway, not at 0.
        static void Set(Object& t, Value v) { t.SetEulerAngles(v); }
    };
    struct LocalRotationProperty {
        using Object = Platform::Transform;
        using Value = Platform::Quaternion;
        static Value Get(const Object& t) { return t.localRotation(); }
        static void Set(Object& t, Value v) { t.SetLocalRotation(v); }
        // Quaternions bring their own blend. It is unclamped, so an easing that overshoots 1
        // carries the rotation past its target before settling.
        static Value Lerp(Value a, Value b, float t) { return Platform::Quaternion::LerpUnclamped(a, b, t); }
    };

    using Scale = PropertyTweenCase<LocalScaleProperty>;
    using Move = PropertyTweenCase<PositionProperty>;
    using LocalMove = PropertyTweenCase<LocalPositionProperty>;
    using Rotate = PropertyTweenCase<EulerRotationProperty>;
    using LocalRotate = PropertyTweenCase<LocalRotationProperty>;

    // From the start scale to the first scale, then on to the second, each stage with its own easing.
    class PushScale : public TweenCaseFunction<Platform::Transform*, Platform::Vector3> {
    public:
        PushScale(Platform::Transform& transform, Platform::Vector3 firstScale, Platform::Vector3 secondScale,
                  float firstScaleTime, float secondScaleTime, Ease::Type firstScaleEasing,
                  Ease::Type secondScaleEasing);
        // RunPass asks this before each step; on false it kills the case, and neither
        // DefaultComplete nor the completion callbacks run.
        bool Validate() override;
        void Invoke(float deltaTime) override;
        // Runs ahead of the completion callbacks, so they already see what it has written to the
        // transform.
        void DefaultComplete() override;

    private:
        Platform::Vector3 firstScale_;
        float firstScaleTime_;
        // Both easings are borrowed pointers that the case does not free, so they must stay valid
        // for as long as it runs.
        const Ease::IEasingFunction* firstEasing_;
        const Ease::IEasingFunction* secondEasing_;
    };

    // Uniform scale from the minimum to the maximum over the first half, and back over the second.
    class PingPongScale : public TweenCaseFunction<Platform::Transform*, float> {
    public:
        // The time covers the whole trip, not one direction: with 1, 1.2 and a time of 2, the peak
        // of 1.2 comes after 1 and the scale is back at 1 after 2.
        PingPongScale(Platform::Transform& transform, float minValue, float maxValue, float time,
                      Ease::Type positiveScaleEasing, Ease::Type negativeScaleEasing);
        bool Validate() override;
        void Invoke(float deltaTime) override;
        void DefaultComplete() override;

    private:
        float minValue_;
        float maxValue_;
        float elapsed_ = 0;
        const Ease::IEasingFunction* positiveEasing_;
        const Ease::IEasingFunction* negativeEasing_;
    };

    // The engine waits out a delay only in the Frame phase. With UpdateMethod::Fixed or
    // UpdateMethod::Late the animation steps from its first pass, whatever delay is given; this
    // holds for the other factories here too.
    static TweenCaseRef DOScale(Platform::Transform& transform, Platform::Vector3 resultValue, float time,
                                float delay = 0, bool unscaledTime = false,
                                UpdateMethod updateMethod = UpdateMethod::Frame);
    static TweenCaseRef DOScale(Platform::Transform& transform, float resultValue, float time,
                                float delay = 0, bool unscaledTime = false,
                                UpdateMethod updateMethod = UpdateMethod::Frame);
    static TweenCaseRef DOMove(Platform::Transform& transform, Platform::Vector3 resultValue, float time,
                               float delay = 0, bool unscaledTime = false,
                               UpdateMethod updateMethod = UpdateMethod::Frame);
    static TweenCaseRef DOLocalMove(Platform::Transform& transform, Platform::Vector3 resultValue, float time,
                                    float delay = 0, bool unscaledTime = false,
                                    UpdateMethod updateMethod = UpdateMethod::Frame);
    // The angles are plain numbers, so a target of 360 from a start of 0 is a full turn, whereas a
    // target of 0 would not move at all.
    static TweenCaseRef DORotate(Platform::Transform& transform, Platform::Vector3 resultEuler, float time,
                                 float delay = 0, bool unscaledTime = false,
                                 UpdateMethod updateMethod = UpdateMethod::Frame);
    // A quaternion names an orientation, not a number of turns; use DORotate where whole turns
    // must be seen.
    static TweenCaseRef DOLocalRotate(Platform::Transform& transform, Platform::Quaternion resultValue,
                                      float time, float delay = 0, bool unscaledTime = false,
                                      UpdateMethod updateMethod = UpdateMethod::Frame);
    // Each stage has its own time, so 0.1 and 0.2 make a run of 0.3. The easings stand before the
    // delay, unlike in the factories above, so a caller who wants a delay must spell out both
    // easings first.
    static TweenCaseRef DOPushScale(Platform::Transform& transform, Platform::Vector3 firstScale,
                                    Platform::Vector3 secondScale, float firstScaleTime,
                                    float secondScaleTime, Ease::Type firstScaleEasing = Ease::Type::Linear,
                                    Ease::Type secondScaleEasing = Ease::Type::Linear, float delay = 0,
                                    bool unscaledTime = false,
                                    UpdateMethod updateMethod = UpdateMethod::Frame);
    static TweenCaseRef DOPushScale(Platform::Transform& transform, float firstScale, float secondScale,
                                    float firstScaleTime, float secondScaleTime,
                                    Ease::Type firstScaleEasing = Ease::Type::Linear,
                                    Ease::Type secondScaleEasing = Ease::Type::Linear, float delay = 0,
                                    bool unscaledTime = false,
                                    UpdateMethod updateMethod = UpdateMethod::Frame);
    // Always in the frame phase. Callers loop it by restarting it from its completion callback.
    static TweenCaseRef DOPingPongScale(Platform::Transform& transform, float minValue, float maxValue,
                                        float time, Ease::Type positiveScaleEasing = Ease::Type::Linear,
                                        Ease::Type negativeScaleEasing = Ease::Type::Linear, float delay = 0,
                                        bool unscaledTime = false);
};

}  // namespace Tallowick
