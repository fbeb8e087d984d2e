/*
 * Holds the level countdown for a set duration by owning a timer whose end callback lets it go
 * again. A freeze ends through that callback or through a reset, and both paths release the same
 * hold and clear the busy flag. The timer's existence marks a freeze as running.
 */
#include "powerups/PUTimerBehavior.h"

#include "framework/particles/GameEffects.h"
#include "framework/particles/ParticlesController.h"
#include "game/LevelController.h"
#include "game/timer/LevelTimer.h"
#include "leveldata/GameData.h"

namespace Tallowick {

bool PUTimerBehavior::IsActive() const {
    return GameData::Current().GameplayTimerEnabled();
}

bool PUTimerBehavior::Activate() {
    const float duration = Settings().timeFreezeDuration;
    // The negated comparison refuses a NaN duration as well as zero and negatives. A second use
    // during a freeze changes nothing.
    if (!(duration > 0) || timer_) return false;
    SetBusy(true);
    if (LevelTimer* countdown = LevelController::Countdown())
        countdown->Hold(LevelTimer::PauseHolder::Freeze);
    timer_ = std::make_unique<PUTimer>(duration, [this] { EndFreeze(); });
    ParticlesController::PlayParticle(GameEffects::PU_TIMER).SetPosition({0, 0, 0.9f}).SetDuration(duration);
    return true;
}

void PUTimerBehavior::EndFreeze() {
    if (LevelTimer* countdown = LevelController::Countdown())
        countdown->Release(LevelTimer::PauseHolder::Freeze);
    SetBusy(false);
    // Safe inside the timer's own end call: it touches nothing after calling here.
    timer_.reset();
}

void PUTimerBehavior::ResetBehavior() {
    // Without a timer no hold was taken, so none is released.
    if (timer_) {
        timer_->Disable();
        timer_.reset();
        if (LevelTimer* countdown = LevelController::Countdown())
            countdown->Release(LevelTimer::PauseHolder::Freeze);
    }
    SetBusy(false);
}

}  // namespace Tallowick
