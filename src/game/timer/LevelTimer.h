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
    void StageCompleted() {
        timer_.Reset();
        runningBeforeHold_ = false;
    }
    // The revive's own seconds, whatever the stage's time.
    void Revive();
    // Whoever stops the clock holds it, and only its own release can let it run again: the clock runs
    // when nobody holds it, and only if it was running when the first holder came (or a stage started
    // since). A freeze ending under the pause page leaves it stopped.
    enum class PauseHolder : int { Freeze = 0, PausePage = 1, ReplayPopup = 2, Tutorial = 3, Popup = 4 };
    void Hold(PauseHolder holder);
    void Release(PauseHolder holder);
    bool IsHeld() const { return holders_ != 0; }
    bool IsHeldBy(PauseHolder holder) const { return (holders_ >> static_cast<int>(holder)) & 1u; }
    // The level went: nobody holds the clock any more.
    void ClearHolders();
    // Generic popups, counted: popups over popups resume when the last one closes.
    void PauseForPopup();
    void ResumeAfterPopup();

private:
    void HoldIfHeld();
    ITimerHost& host_;
    GameplayTimer timer_;
    SimpleCallback::Token finishedToken_ = 0;
    int popupDepth_ = 0;
    unsigned holders_ = 0;
    bool runningBeforeHold_ = false;
};

}  // namespace Tallowick
