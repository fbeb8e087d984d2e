// The tween engine: three phase arrays of cases stepped by the host component, and the factories for
// delayed calls, next-frame calls, value animations and waits.
//
// All engine state is process-wide; Init sizes the arrays, Reset returns everything to the state before
// Init (tests run many engines in one process). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "framework/tween/TweenCase.h"
#include "framework/tween/TweenCaseCollection.h"
#include "framework/tween/UpdateMethod.h"
#include "platform/core/Math.h"
#include "platform/loop/Routine.h"

namespace Tallowick {

class TweenHost;

class Tween {
public:
    static constexpr int GROWTH = 50;

    using FloatCallback = std::function<void(float)>;
    using ColorCallback = std::function<void(Platform::Color)>;
    using ConditionCallback = std::function<void(TweenCase&)>;

    // Allocates the three arrays with exactly these capacities (more only if cases are registered).
    static void Init(int frameCapacity, int fixedCapacity, int lateCapacity, bool systemLogs);
    // Drops every case, the collection, the counters and the host; also forgets the custom easings.
    static void Reset();

    // delay <= 0 calls the callback at once and returns null.
    static TweenCaseRef DelayedCall(float delay, TweenCase::Callback callback, bool unscaledTime = false,
                                    UpdateMethod tweenType = UpdateMethod::Frame);
    static TweenCaseRef DoFloat(float startValue, float resultValue, float time, FloatCallback callback,
                                float delay = 0, bool unscaledTime = false,
                                UpdateMethod tweenType = UpdateMethod::Frame);
    static TweenCaseRef DoColor(Platform::Color startValue, Platform::Color resultValue, float time,
                                ColorCallback callback, bool unscaledTime = false,
                                UpdateMethod tweenType = UpdateMethod::Frame);
    // Calls the callback with the case every step until the callback completes or kills it.
    static TweenCaseRef DoWaitForCondition(ConditionCallback callback, bool unscaledTime = false,
                                           UpdateMethod tweenType = UpdateMethod::Frame);
    // Offset 0 fires in the first pass of the phase after registration, 1 in the one after that.
    // An unknown phase returns null and schedules nothing.
    static TweenCaseRef NextFrame(TweenCase::Callback callback, int framesOffset = 1,
                                  bool unscaledTime = false, UpdateMethod updateMethod = UpdateMethod::Frame);

    // Every case started until EndTweenCaseCollection is also added to the returned collection.
    static TweenCaseCollectionRef BeginTweenCaseCollection();
    static void EndTweenCaseCollection();

    static void Pause(UpdateMethod method);
    static void Resume(UpdateMethod method);
    static void Remove(UpdateMethod method);
    static void PauseAll();
    static void ResumeAll();
    static void RemoveAll();

    // Runs a per-frame routine on the host object; an empty handle (and an error line) without a host.
    static Platform::RoutineHandle InvokeRoutine(Platform::Routine routine);
    static void StopRoutine(Platform::RoutineHandle handle);
    static void DestroyObject();
    static TweenHost* Host();

    static int UpdateFramesCount();
    static int FixedUpdateFramesCount();
    static int LateUpdateFramesCount();
    static int FramesCount(UpdateMethod method);

    // The whole array of a phase, empty slots included.
    static std::span<TweenCase* const> Tweens();
    static std::span<TweenCase* const> FixedTweens();
    static std::span<TweenCase* const> LateTweens();
    static std::span<TweenCase* const> Cases(UpdateMethod method);
    static int Count(UpdateMethod method);
    static int Capacity(UpdateMethod method);
    static bool SystemLogs();

private:
    friend class TweenCase;
    friend class TweenHost;

    static bool Register(TweenCase* tween);
    static void QueueKill(TweenCase* tween);
    static bool AttachHost(TweenHost* host);
    static void DetachHost(TweenHost* host);
    static void RunPass(UpdateMethod method, float deltaTime, float unscaledDeltaTime);
};

}  // namespace Tallowick
