/*
 * Runs a countdown on a delayed tween call and tracks a power-up's selection, marking it for
 * redraw before listeners hear of a change.
 */
#include "powerups/PUBehavior.h"

#include <cmath>

#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/loop/Time.h"

namespace Tallowick {

PUTimer::PUTimer(float duration, std::function<void()> onCompleted)
    : duration_(duration), startTime_(Platform::Time::time()) {
    delayTweenCase_ = Tween::DelayedCall(duration, [this, cb = std::move(onCompleted)] {
        // Cleared before cb runs, so cb already sees the timer as inactive.
        isActive_ = false;
        delayTweenCase_ = nullptr;
        if (cb) cb();
    });
}

PUTimer::~PUTimer() {
    // The delayed call captures this, so it must not outlive the timer.
    Disable();
}

float PUTimer::State() const {
    // Zero, negative and NaN durations count as finished.
    if (!(duration_ > 0)) return 1;
    return std::clamp((Platform::Time::time() - startTime_) / duration_, 0.0f, 1.0f);
}

int PUTimer::Seconds() const {
    // 6.6 seconds left shows as 7.
    return static_cast<int>(std::lround(std::max(0.0f, duration_ * (1 - State()))));
}

void PUTimer::Disable() {
    isActive_ = false;
    TweenExtensions::KillActive(delayTweenCase_);
    delayTweenCase_ = nullptr;
}

void PUBehavior::OnSelected() {
    isSelected_ = true;
    isDirty_ = true;
    selectStateChanged_.Invoke(true);
}

void PUBehavior::OnDeselected() {
    isSelected_ = false;
    isDirty_ = true;
    selectStateChanged_.Invoke(false);
}

}  // namespace Tallowick
