// What the level countdown needs from whoever runs the level: the stage being played, and to hear that the
// time ran out (board input off, level failed, failure sound).
#pragma once

namespace Tallowick {

struct StageData;

class ITimerHost {
public:
    virtual ~ITimerHost() = default;
    // Null when no stage is on the board; the default time is used then.
    virtual const StageData* TimedStage() const = 0;
    virtual void OnGameplayTimerFinished() = 0;
};

}  // namespace Tallowick
