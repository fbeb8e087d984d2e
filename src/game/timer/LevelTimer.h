// The level's countdown as the game flow drives it: started per stage from the game settings and the stage's
// own time, stopped at stage completion, paused by popups, refilled by a revive.
#pragma once

#include "game/timer/GameplayTimer.h"
#include "game/timer/ITimerHost.h"

namespace Tallowick {

class LevelTimer {
public:
    explicit LevelTimer(ITimerHost& host);
    ~LevelTimer();
    LevelTimer(const LevelTimer&) = delete;
    LevelTimer& operator=(const LevelTimer&) = delete;

    GameplayTimer& Timer() { return timer_; }
    const GameplayTimer& Timer() const { return timer_; }

    // With timed play on: the stage's own seconds when it overrides them, else the game's; then Start.
    // With timed play off: nothing.
    void InitTimer();
    void Update(float dt) { timer_.Update(dt); }
    // Stopped and refilled, so a stage that is done cannot be lost on time.
    void StageCompleted() { timer_.Reset(); }
    // The revive's own seconds, whatever the stage's time.
    void Revive();
    // The pause page and the replay popup stop the clock only in timed play. Resuming restarts only a clock
    // that was running when the first popup opened, so a freeze or a tutorial pause outlasts the popup;
    // popups over popups resume when the last one closes.
    void PauseForPopup();
    void ResumeAfterPopup();

private:
    ITimerHost& host_;
    GameplayTimer timer_;
    SimpleCallback::Token finishedToken_ = 0;
    int popupDepth_ = 0;
    bool runningBeforePopup_ = false;
};

}  // namespace Tallowick
