// Driving the countdown from the game settings and the stage.
#include "game/timer/LevelTimer.h"

#include "leveldata/GameData.h"
#include "leveldata/StageData.h"

namespace Tallowick {

// The handler captures this, so the destructor removes it by its token, and the deleted copy
// operations keep a second object from sharing that token.
LevelTimer::LevelTimer(ITimerHost& host) : host_(host) {
    finishedToken_ = timer_.OnTimerFinished().Add([this] { host_.OnGameplayTimerFinished(); });
}

LevelTimer::~LevelTimer() {
    timer_.OnTimerFinished().Remove(finishedToken_);
}

void LevelTimer::InitTimer() {
    const GameData& data = GameData::Current();
    if (!data.GameplayTimerEnabled()) return;
    const StageData* stage = host_.TimedStage();
    timer_.SetMaxTime(stage && stage->TimerOverrideEnabled() ? stage->TimerOverride()
                                                             : data.GameplayTimerValue());
    timer_.Start();
    HoldIfHeld();
}

void LevelTimer::HoldIfHeld() {
    // A stage that starts while the clock is held (a freeze carried over) starts stopped.
    if (!holders_) return;
    // Runs after the clock was started anew, so the last Release resumes the new countdown and not
    // the state from before it.
    runningBeforeHold_ = timer_.IsActive();
    timer_.Pause();
}

void LevelTimer::Hold(PauseHolder holder) {
    const unsigned bit = 1u << static_cast<int>(holder);
    if (holders_ & bit) return;
    // Only the first holder records whether the clock ran; a second would find it already paused.
    // Freeze then PausePage gives holders_ 1, then 3; releasing Freeze leaves 2 and the clock
    // stopped, and releasing PausePage gives 0 and resumes it.
    if (!holders_) runningBeforeHold_ = timer_.IsActive();
    holders_ |= bit;
    timer_.Pause();
}

void LevelTimer::Release(PauseHolder holder) {
    const unsigned bit = 1u << static_cast<int>(holder);
    if (!(holders_ & bit)) return;
    holders_ &= ~bit;
    if (!holders_ && runningBeforeHold_) timer_.Resume();
}

void LevelTimer::ClearHolders() {
    holders_ = 0;
    popupDepth_ = 0;
    runningBeforeHold_ = false;
}

void LevelTimer::Revive() {
    timer_.SetMaxTime(GameData::Current().AdditionalTimerTimeOnFail());
    timer_.Reset();
    timer_.Start();
    HoldIfHeld();
}

void LevelTimer::PauseForPopup() {
    if (!GameData::Current().GameplayTimerEnabled()) return;
    if (popupDepth_++ == 0) Hold(PauseHolder::Popup);
}

void LevelTimer::ResumeAfterPopup() {
    // ClearHolders may zero the depth while a popup is open; its later close must not take the
    // count below zero.
    if (!GameData::Current().GameplayTimerEnabled() || popupDepth_ == 0) return;
    if (--popupDepth_ == 0) Release(PauseHolder::Popup);
}

}  // namespace Tallowick
