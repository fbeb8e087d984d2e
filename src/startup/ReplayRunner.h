// Plays a tap script against the running game: taps at their times after the level loaded, one printed line
// per game event, and the script's expectations checked at its end, which also ends the run.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "framework/utils/Callbacks.h"
#include "game/replay/ReplayScript.h"
#include "platform/core/Component.h"
#include "startup/GameTranscript.h"

namespace Platform {
class App;
}

namespace Tallowick {

class ReplayRunner : public Platform::Component {
public:
    enum class Result { Running, Passed, Failed };

    // `out` receives the event lines and the verdict; null keeps them quiet.
    void Init(Platform::App& app, ReplayScript script, std::FILE* out);
    Result result() const { return result_; }
    // The first expectation that did not hold, empty when all did.
    const std::string& failure() const { return failure_; }
    int Count(const std::string& event) const;
    // Script time 0 is now: for a level that is already on the board.
    void StartNow();
    // The replay's wall clock, from before the game starts until RemoveClock: it starts at the real time,
    // runs with the frames, and the script's steps at time 0 are taken at once (the game closed meanwhile).
    static void InstallClock(const ReplayScript& script);
    static void RemoveClock();
    // Takes the script's screenshots (by their names); unset, they are skipped.
    void SetShooter(std::function<void(const std::string& name)> shoot) { shoot_ = std::move(shoot); }
    // For a game run without pages (the level tools): presses of UI elements, and what the script expects of
    // the tutorials, are passed over.
    void SkipPresses() { skipPresses_ = true; }

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void Finish();
    void Fail(const std::string& why);

    Platform::App* app_ = nullptr;
    ReplayScript script_;
    std::FILE* out_ = nullptr;
    std::map<std::string, int> counts_;
    GameTranscript::Token eventToken_ = 0;
    SimpleCallback::Token loadedToken_ = 0;
    bool started_ = false;
    float startTime_ = 0;
    std::size_t nextTap_ = 0;
    std::size_t nextClockStep_ = 0;
    std::size_t nextShot_ = 0;
    std::function<void(const std::string&)> shoot_;
    std::size_t nextPress_ = 0;
    std::size_t nextDrag_ = 0;
    const ReplayDrag* drag_ = nullptr;  // the finger is down for it
    float dragStart_ = 0;
    bool skipPresses_ = false;
    Result result_ = Result::Running;
    std::string failure_;
};

// Writes the player's taps on the board, as world positions and seconds since the level loaded.
class TapRecorder : public Platform::Component {
public:
    void Init(std::string path, std::optional<uint64_t> seed);

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void Write();

    std::string path_;
    ReplayScript script_;
    SimpleCallback::Token loadedToken_ = 0;
    bool started_ = false;
    float startTime_ = 0;
};

}  // namespace Tallowick
