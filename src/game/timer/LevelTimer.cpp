// Driving the countdown from the game settings and the stage.
#include "game/timer/LevelTimer.h"

#include "leveldata/GameData.h"
#include "leveldata/StageData.h"

namespace Tallowick {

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
}

void LevelTimer::Revive() {
    timer_.SetMaxTime(GameData::Current().AdditionalTimerTimeOnFail());
    timer_.Reset();
    timer_.Start();
}

void LevelTimer::PauseForPopup() {
    if (!GameData::Current().GameplayTimerEnabled()) return;
    if (popupDepth_++ == 0) runningBeforePopup_ = timer_.IsActive();
    timer_.Pause();
}

void LevelTimer::ResumeAfterPopup() {
    if (!GameData::Current().GameplayTimerEnabled() || popupDepth_ == 0) return;
    if (--popupDepth_ == 0 && runningBeforePopup_) timer_.Resume();
}

}  // namespace Tallowick
