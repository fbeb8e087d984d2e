// The per-stage countdown: started for each stage, advanced by the frame, frozen, paused and refilled by
// the game flow; it reports the end of the time once.
#pragma once

#include <chrono>

#include "framework/utils/Callbacks.h"

namespace Tallowick {

using TimeSpan = std::chrono::milliseconds;
using TimeSpanCallback = MulticastCallback<TimeSpan>;

class GameplayTimer {
public:
    float MaxTime() const { return maxTime_; }
    void SetMaxTime(float maxTime) { maxTime_ = maxTime; }
    float CurrentTime() const { return currentTime_; }
    void SetCurrentTime(float seconds);
    TimeSpan CurrentTimeSpan() const { return currentTimeSpan_; }
    void SetCurrentTimeSpan(TimeSpan span) { currentTimeSpan_ = span; }
    bool IsActive() const { return isActive_; }
    // Freezes and unfreezes. A countdown that ran out stays stopped until Start or Reset.
    void SetIsActive(bool active);
    // The time ran out and nothing has refilled it since.
    bool IsExpired() const { return expired_; }

    SimpleCallback& OnTimerFinished() { return onTimerFinished_; }
    // Raised when the seconds part of the time left changes: once per second of countdown.
    TimeSpanCallback& OnTimeSpanChanged() { return onTimeSpanChanged_; }

    void Start();
    // One frame of countdown, `dt` in scaled seconds.
    void Update(float dt);
    void Pause() { isActive_ = false; }
    void Resume() { SetIsActive(true); }
    // Stopped and refilled.
    void Reset();

    // Whole milliseconds, the nearest one, halves away from zero.
    static TimeSpan ToTimeSpan(float seconds);
    // The seconds part, 0 to 59.
    static int SecondsPart(TimeSpan span);

private:
    float maxTime_ = 0;
    float currentTime_ = 0;
    TimeSpan currentTimeSpan_{0};
    bool isActive_ = false;
    bool expired_ = false;
    SimpleCallback onTimerFinished_;
    TimeSpanCallback onTimeSpanChanged_;
};

}  // namespace Tallowick
