// Countdown arithmetic.
#include "game/timer/GameplayTimer.h"

#include <cmath>

namespace Tallowick {

TimeSpan GameplayTimer::ToTimeSpan(float seconds) {
    return TimeSpan(std::llround(static_cast<double>(seconds) * 1000.0));
}

// 125000 ms is 125 s, which gives 5.
int GameplayTimer::SecondsPart(TimeSpan span) {
    return static_cast<int>((span.count() / 1000) % 60);
}

// A refill clears the expired state but does not restart the countdown. Refill first, then resume:
// SetIsActive(true) has no effect while expired.
void GameplayTimer::SetCurrentTime(float seconds) {
    currentTime_ = seconds > 0 ? seconds : 0;
    if (currentTime_ > 0) expired_ = false;
}

void GameplayTimer::SetIsActive(bool active) {
    // Without this, unfreezing or resuming after the end would report the end a second time.
    isActive_ = active && !expired_;
}

void GameplayTimer::Start() {
    expired_ = false;
    isActive_ = true;
    currentTime_ = maxTime_;
    currentTimeSpan_ = ToTimeSpan(maxTime_);
}

void GameplayTimer::Reset() {
    expired_ = false;
    isActive_ = false;
    currentTime_ = maxTime_;
    currentTimeSpan_ = ToTimeSpan(maxTime_);
}

void GameplayTimer::Update(float dt) {
    if (!isActive_) return;
    currentTime_ -= dt;
    if (currentTime_ <= 0) {
        // All state is settled before the callback, so a listener that calls Start or refills the
        // time is not overwritten afterwards.
        isActive_ = false;
        expired_ = true;
        currentTime_ = 0;
        currentTimeSpan_ = TimeSpan(0);
        onTimerFinished_.Invoke();
        return;
    }
    // Going from 10.000 to 9.984 s changes the part from 10 to 9 and raises the event; 9.984 to
    // 9.968 does not.
    const int oldSeconds = SecondsPart(currentTimeSpan_);
    currentTimeSpan_ = ToTimeSpan(currentTime_);
    if (SecondsPart(currentTimeSpan_) != oldSeconds) onTimeSpanChanged_.Invoke(currentTimeSpan_);
}

}  // namespace Tallowick
