/*
 * Implements the transform animations. Moves, rotations and plain scales go straight to
 * StartTweenCase with a property case. Two scale shapes need their own classes because they have
 * two parts with separate easings: PushScale goes from the current scale through a first scale to
 * a second, and PingPongScale goes from a minimum up to a maximum and back. Their constructors set
 * the duration, so they start through StartShaped, which leaves it alone.
 */
#include "framework/tween/TransformTweenCases.h"

namespace Tallowick {

using Platform::Transform;
using Platform::Vector3;

// Both easings are looked up once here. GetFunction gives Linear for an out-of-range type, so
// Invoke can call them without a null check.
TransformTweenCases::PushScale::PushScale(Transform& transform, Vector3 firstScale, Vector3 secondScale,
                                          float firstScaleTime, float secondScaleTime,
                                          Ease::Type firstScaleEasing, Ease::Type secondScaleEasing)
    : TweenCaseFunction(&transform, secondScale),
      firstScale_(firstScale),
      firstScaleTime_(firstScaleTime),
      firstEasing_(Ease::GetFunction(firstScaleEasing)),
      secondEasing_(Ease::GetFunction(secondScaleEasing)) {
    // Read at construction, so a scale change made during the start delay is not picked up.
    startValue = transform.localScale();
    parentObject = Platform::Handle<Platform::GameObject>(&transform.gameObject());
    // Invoke recovers the second part's length by subtracting firstScaleTime_ from this sum, so
    // the two must stay in step.
    duration = firstScaleTime + secondScaleTime;
}

bool TransformTweenCases::PushScale::Validate() {
    return static_cast<bool>(parentObject);
}

void TransformTweenCases::PushScale::Invoke(float) {
    // Turns overall progress back into time to find the current part. With times 0.1 and 0.3, a
    // state of 0.5 gives 0.2 elapsed, which is 0.1 into the second part, so t is about 0.33.
    const float elapsed = duration * state;
    if (elapsed <= firstScaleTime_) {
        // The guard avoids dividing by zero when the first part has no length; any later step with
        // time elapsed goes to the second part.
        const float t = firstScaleTime_ > 0 ? Platform::Clamp01(elapsed / firstScaleTime_) : 0.0f;
        tweenObject->SetLocalScale(
            Vector3::LerpUnclamped(startValue, firstScale_, firstEasing_->Interpolate(t)));
    } else {
        const float rest = duration - firstScaleTime_;
        const float t = rest != 0 ? Platform::Clamp01((elapsed - firstScaleTime_) / rest) : 0.0f;
        // Starts from firstScale_, where the first part ended. Time is clamped but the blend is
        // not, so an overshooting easing can pass the target scale.
        tweenObject->SetLocalScale(
            Vector3::LerpUnclamped(firstScale_, resultValue, secondEasing_->Interpolate(t)));
    }
}

void TransformTweenCases::PushScale::DefaultComplete() {
    // Writes the exact second scale, whatever the last step or its easing produced.
    tweenObject->SetLocalScale(resultValue);
}

// The minimum is both start and result, because the shape ends where it began. The transform's
// current scale is not read, so the first step replaces it.
TransformTweenCases::PingPongScale::PingPongScale(Transform& transform, float minValue, float maxValue,
                                                  float time, Ease::Type positiveScaleEasing,
                                                  Ease::Type negativeScaleEasing)
    : TweenCaseFunction(&transform, minValue),
      minValue_(minValue),
      maxValue_(maxValue),
      positiveEasing_(Ease::GetFunction(positiveScaleEasing)),
      negativeEasing_(Ease::GetFunction(negativeScaleEasing)) {
    startValue = minValue;
    parentObject = Platform::Handle<Platform::GameObject>(&transform.gameObject());
    duration = time;
}

bool TransformTweenCases::PingPongScale::Validate() {
    return static_cast<bool>(parentObject);
}

void TransformTweenCases::PingPongScale::Invoke(float deltaTime) {
    // Time is summed from the step deltas here, whereas PushScale derives it from state.
    elapsed_ += deltaTime;
    const float half = duration / 2.0f;
    float scale;
    // The first half rises and the second falls. With time 1, minimum 1, maximum 1.2 and linear
    // easings, the scale is 1.1 at 0.25, 1.2 at 0.5 and 1.1 again at 0.75.
    if (elapsed_ <= half) {
        const float t = half > 0 ? elapsed_ / half : 1.0f;
        scale = minValue_ + (maxValue_ - minValue_) * positiveEasing_->Interpolate(t);
    } else {
        // The falling half restarts its own time at 0, so its easing runs forward from the maximum
        // to the minimum. With a zero duration t is 1, which avoids the division and goes directly
        // to the end of the half.
        const float t = half > 0 ? (elapsed_ - half) / half : 1.0f;
        scale = maxValue_ + (minValue_ - maxValue_) * negativeEasing_->Interpolate(t);
    }
    // One number drives all three axes, so a non-uniform scale is lost once the case runs.
    tweenObject->SetLocalScale({scale, scale, scale});
}

void TransformTweenCases::PingPongScale::DefaultComplete() {
    tweenObject->SetLocalScale({minValue_, minValue_, minValue_});
}

TweenCaseRef TransformTweenCases::DOScale(Transform& transform, Vector3 resultValue, float time, float delay,
                                          bool unscaledTime, UpdateMethod updateMethod) {
    return StartTweenCase<Scale>(time, delay, unscaledTime, updateMethod, transform, resultValue);
}

TweenCaseRef TransformTweenCases::DOScale(Transform& transform, float resultValue, float time, float delay,
                                          bool unscaledTime, UpdateMethod updateMethod) {
    // The vector type selects the other overload, giving a uniform scale on all axes.
    return DOScale(transform, Vector3{resultValue, resultValue, resultValue}, time, delay, unscaledTime,
                   updateMethod);
}

TweenCaseRef TransformTweenCases::DOMove(Transform& transform, Vector3 resultValue, float time, float delay,
                                         bool unscaledTime, UpdateMethod updateMethod) {
    return StartTweenCase<Move>(time, delay, unscaledTime, updateMethod, transform, resultValue);
}

TweenCaseRef TransformTweenCases::DOLocalMove(Transform& transform, Vector3 resultValue, float time,
                                              float delay, bool unscaledTime, UpdateMethod updateMethod) {
    return StartTweenCase<LocalMove>(time, delay, unscaledTime, updateMethod, transform, resultValue);
}

TweenCaseRef TransformTweenCases::DORotate(Transform& transform, Vector3 resultEuler, float time, float delay,
                                           bool unscaledTime, UpdateMethod updateMethod) {
    // The target is given as Euler angles, unlike DOLocalRotate, which takes a quaternion.
    return StartTweenCase<Rotate>(time, delay, unscaledTime, updateMethod, transform, resultEuler);
}

TweenCaseRef TransformTweenCases::DOLocalRotate(Transform& transform, Platform::Quaternion resultValue,
                                                float time, float delay, bool unscaledTime,
                                                UpdateMethod updateMethod) {
    return StartTweenCase<LocalRotate>(time, delay, unscaledTime, updateMethod, transform, resultValue);
}

namespace {

// Counterpart of StartTweenCase for cases that set their own duration. Setting another one here
// would change only the second part of a PushScale, since its first part keeps firstScaleTime_.
template <class Case>
TweenCaseRef StartShaped(TweenRef<Case> c, float delay, bool unscaledTime, UpdateMethod updateMethod) {
    // The duration comes from the shape, so only the shared settings are applied here.
    c->SetDelay(delay);
    c->SetUnscaledMode(unscaledTime);
    c->SetUpdateMethod(updateMethod);
    // Started last, once the delay, time mode and update phase are in place.
    return c->StartTween();
}

}  // namespace

// The total time is firstScaleTime plus secondScaleTime; the delay comes on top of it.
TweenCaseRef TransformTweenCases::DOPushScale(Transform& transform, Vector3 firstScale, Vector3 secondScale,
                                              float firstScaleTime, float secondScaleTime,
                                              Ease::Type firstScaleEasing, Ease::Type secondScaleEasing,
                                              float delay, bool unscaledTime, UpdateMethod updateMethod) {
    return StartShaped(MakeTween<PushScale>(transform, firstScale, secondScale, firstScaleTime,
                                            secondScaleTime, firstScaleEasing, secondScaleEasing),
                       delay, unscaledTime, updateMethod);
}

TweenCaseRef TransformTweenCases::DOPushScale(Transform& transform, float firstScale, float secondScale,
                                              float firstScaleTime, float secondScaleTime,
                                              Ease::Type firstScaleEasing, Ease::Type secondScaleEasing,
                                              float delay, bool unscaledTime, UpdateMethod updateMethod) {
    // Spreads each number over the three axes and forwards the rest unchanged.
    return DOPushScale(transform, Vector3{firstScale, firstScale, firstScale},
                       Vector3{secondScale, secondScale, secondScale}, firstScaleTime, secondScaleTime,
                       firstScaleEasing, secondScaleEasing, delay, unscaledTime, updateMethod);
}

TweenCaseRef TransformTweenCases::DOPingPongScale(Transform& transform, float minValue, float maxValue,
                                                  float time, Ease::Type positiveScaleEasing,
                                                  Ease::Type negativeScaleEasing, float delay,
                                                  bool unscaledTime) {
    // The update phase is fixed to Frame, as this factory takes no update method.
    return StartShaped(MakeTween<PingPongScale>(transform, minValue, maxValue, time, positiveScaleEasing,
                                                negativeScaleEasing),
                       delay, unscaledTime, UpdateMethod::Frame);
}

}  // namespace Tallowick
