// Replays and recordings of taps on the board.
#include "startup/ReplayRunner.h"

#include <fmt/format.h>

#include <fstream>
#include <memory>

#include "game/GameController.h"
#include "game/LevelController.h"
#include "hint/HintController.h"
#include "platform/device/Clock.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/util/Log.h"
#include "ui/UIId.h"

namespace Tallowick {

using namespace Platform;

namespace {
// Owned here rather than by a runner, because InstallClock and RemoveClock are static and can be
// called without a runner. It is empty while no replay clock is installed.
std::unique_ptr<FakeClock>& ReplayClock() {
    static std::unique_ptr<FakeClock> clock;
    return clock;
}

std::string FirstWord(const std::string& line) {
    return line.substr(0, line.find(' '));
}
}  // namespace

void ReplayRunner::Init(App& app, ReplayScript script, std::FILE* out) {
    app_ = &app;
    script_ = std::move(script);
    HintController::SetFramesWaitForAnswers(true);
    out_ = out;
    eventToken_ = GameTranscript::Listen([this](const std::string& line) {
        // A line is counted under its first word and, if it has more, under its full text too.
        // "level-loaded 1" raises both "level-loaded" and "level-loaded 1", so an expectation can
        // name either; "plank-removed" has no argument and is counted once.
        ++counts_[FirstWord(line)];
        if (line.find(' ') != std::string::npos) ++counts_[line];
        if (out_) {
            std::fprintf(out_, "%s\n", line.c_str());
            std::fflush(out_);
        }
    });
    while (nextClockStep_ < script_.clockSteps.size() && script_.clockSteps[nextClockStep_].time <= 0)
        ++nextClockStep_;  // taken when the clock was installed
    // A menu script cannot wait for a level, so its time starts now. The level callback then finds
    // started_ set and leaves the start time alone.
    if (script_.menu) StartNow();
    // Script time 0 is the moment the first level is on the board.
    loadedToken_ = LevelController::LevelLoaded().Add([this] {
        if (started_) return;
        started_ = true;
        startTime_ = Time::time();
    });
}

// The fake clock begins at the system's time plus the steps due at time 0 or earlier: one such
// step of 3600 seconds starts the replay an hour ahead.
void ReplayRunner::InstallClock(const ReplayScript& script) {
    auto& clock = ReplayClock();
    clock = std::make_unique<FakeClock>(SystemClock().UtcTicks());
    for (const ReplayClockStep& step : script.clockSteps)
        if (step.time <= 0) clock->AdvanceSeconds(step.seconds);
    Clock::SetCurrent(clock.get());
}

void ReplayRunner::RemoveClock() {
    // The current clock is a raw pointer into ReplayClock, so it is withdrawn before the object is
    // freed.
    Clock::SetCurrent(nullptr);
    ReplayClock().reset();
}

int ReplayRunner::Count(const std::string& event) const {
    auto it = counts_.find(event);
    return it == counts_.end() ? 0 : it->second;
}

void ReplayRunner::StartNow() {
    started_ = true;
    startTime_ = Time::time();
}

void ReplayRunner::Update(float /*dt*/) {
    FakeClock* clock = ReplayClock().get();
    // The clock moves with unscaled frame time even before the script has started.
    if (clock) clock->AdvanceSeconds(Time::unscaledDeltaTime());
    if (!started_ || result_ != Result::Running) return;
    const float t = Time::time() - startTime_;
    while (nextClockStep_ < script_.clockSteps.size() && t >= script_.clockSteps[nextClockStep_].time)
        if (clock) clock->AdvanceSeconds(script_.clockSteps[nextClockStep_++].seconds);
    while (nextShot_ < script_.shots.size() && t >= script_.shots[nextShot_].time) {
        const ReplayShot& shot = script_.shots[nextShot_++];
        if (shoot_) shoot_(shot.name);
    }
    Camera* camera = GameController::BoardCamera();
    // An injected tap is seen from the next frame on: injecting it a frame early makes the game see it at
    // its time, as a recording wrote it down.
    const float next = t + Time::deltaTime();
    // With a frame of 1/60 s and t = 1.99, next is about 2.007, so a tap written for 2.00 is
    // injected now. The index moves on before the camera is checked, so a tap without a board
    // camera is dropped and not kept for later.
    while (nextTap_ < script_.taps.size() && next >= script_.taps[nextTap_].time) {
        const ReplayTap& tap = script_.taps[nextTap_++];
        if (!camera) continue;
        const Vector3 s = camera->WorldToScreenPoint({tap.x, tap.y, 0});
        Input::InjectTap({s.x, s.y});
    }
    while (nextPress_ < script_.presses.size() && next >= script_.presses[nextPress_].time) {
        const ReplayPress& press = script_.presses[nextPress_++];
        if (skipPresses_) continue;
        UIId* element = UIId::Find(press.id);
        const UIId::Check check = element ? element->CheckPress() : UIId::Check{false, "no such element", {}};
        if (press.refused && check.pressable) {
            Fail(fmt::format("press {} at {:.2f} s: it takes the press it should refuse", press.id, press.time));
            return;
        }
        if (!press.refused && !check.pressable) {
            Fail(fmt::format("press {} at {:.2f} s: {}", press.id, press.time, check.reason));
            return;
        }
        // Only a press marked as refused gets here without an element. A missing element counts as
        // not pressable, and that must not pass for a refusal.
        if (!element) {
            Fail(fmt::format("press {} at {:.2f} s: no such element", press.id, press.time));
            return;
        }
        // An expected refusal is injected as well, so the game itself meets the press.
        Input::InjectTap(check.screen);
    }
    // A drag's finger comes down at its time, follows the line a step per frame and lifts at its end.
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    auto at = [&screen](const ReplayDrag& d, float f) {
        // Drag points are fractions of the screen: x = 0.5 on a width of 720 is pixel 360.
        return Vector2{(d.x0 + (d.x1 - d.x0) * f) * screen.x, (d.y0 + (d.y1 - d.y0) * f) * screen.y};
    };
    // One drag runs at a time; one that falls due during another waits until that has lifted. The
    // finger goes down in one frame and moves from the next on.
    if (!drag_ && nextDrag_ < script_.drags.size() && next >= script_.drags[nextDrag_].time) {
        drag_ = &script_.drags[nextDrag_++];
        dragStart_ = next;
        Input::InjectPointerDown(at(*drag_, 0));
    } else if (drag_) {
        // A drag of 0.5 s begun at 2.0 is halfway at 2.25. The cap at 1 makes the last move land
        // exactly on the end point, where the finger lifts in the same frame.
        const float f = std::min(1.0f, (next - dragStart_) / drag_->seconds);
        Input::InjectPointerMove(at(*drag_, f));
        if (f >= 1) {
            Input::InjectPointerUp(at(*drag_, 1));
            drag_ = nullptr;
        }
    }
    // The script's duration must have passed as well as the inputs, which leaves time for the
    // events that the last input causes.
    if (nextTap_ >= script_.taps.size() && nextPress_ >= script_.presses.size() && !drag_ &&
        nextDrag_ >= script_.drags.size() && t >= script_.Duration())
        Finish();
}

void ReplayRunner::Fail(const std::string& why) {
    // A result other than Running also stops Update from feeding further input while the app
    // quits.
    result_ = Result::Failed;
    failure_ = why;
    if (out_) {
        std::fprintf(out_, "replay failed: %s\n", why.c_str());
        std::fflush(out_);
    }
    if (app_) app_->Quit();
}

void ReplayRunner::Finish() {
    result_ = Result::Passed;
    for (const ReplayExpectation& e : script_.expectations) {
        // Tutorials start from the pages, which a run without presses never opens.
        if (skipPresses_ && e.event.rfind("tutorial-", 0) == 0) continue;
        const int seen = Count(e.event);
        // A negative count asks for at least one occurrence, any other for exactly that many. So 0
        // demands that the event never came, and 2 fails when 3 were seen. The first unmet
        // expectation decides the message.
        const bool holds = e.count < 0 ? seen > 0 : seen == e.count;
        if (holds) continue;
        result_ = Result::Failed;
        failure_ = e.count < 0 ? fmt::format("expected {}, never seen", e.event)
                               : fmt::format("expected {} {} times, seen {}", e.event, e.count, seen);
        break;
    }
    if (out_) {
        std::fprintf(out_, "%s\n",
                     result_ == Result::Passed ? "replay passed" : ("replay failed: " + failure_).c_str());
        std::fflush(out_);
    }
    if (app_) app_->Quit();
}

void ReplayRunner::OnDestroy() {
    HintController::SetFramesWaitForAnswers(false);
    // Both callbacks capture this, so they must be removed before the runner is gone.
    GameTranscript::Stop(eventToken_);
    LevelController::LevelLoaded().Remove(loadedToken_);
}

void TapRecorder::Init(std::string path, std::optional<uint64_t> seed) {
    path_ = std::move(path);
    script_.seed = seed;
    loadedToken_ = LevelController::LevelLoaded().Add([this] {
        // Later levels do not move the start time, so the whole recording shares one time line,
        // counted from the first level as in a replay.
        if (started_) return;
        started_ = true;
        startTime_ = Time::time();
        script_.level = LevelController::DisplayedLevelIndex() + 1;
        Write();
    });
}

void TapRecorder::Update(float /*dt*/) {
    if (!started_ || !Input::GetPointerDown()) return;
    const float now = Time::time() - startTime_;
    // A press the UI took is written as a press of its element, when it has a name.
    if (EventSystem::pressConsumedThisFrame()) {
        const std::string id = UIId::Of(EventSystem::RaycastObject(Input::pointerDownPosition()));
        // A press on an element without a name could not be found again by a replay, so it is left
        // out.
        if (id.empty()) return;
        script_.presses.push_back({now, id});
        script_.endTime = now + 3.0f;
        Write();
        return;
    }
    Camera* camera = GameController::BoardCamera();
    if (!camera) return;
    const Vector2 p = Input::pointerDownPosition();
    // Taps are stored as world points, which a replay projects through its own camera, so they do
    // not depend on the screen's size in pixels.
    const Vector3 w = camera->ScreenToWorldPoint({p.x, p.y, 0});
    const float t = Time::time() - startTime_;
    script_.taps.push_back({t, w.x, w.y});
    // The end moves to three seconds after the latest tap: one at 12.5 s sets it to 15.5.
    script_.endTime = t + 3.0f;
    // Written at every tap, so that a run that ends abruptly keeps what was played.
    Write();
}

void TapRecorder::Write() {
    // The whole script is written anew each time, so the old content is truncated.
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    if (!file) {
        Log::Error("[Replay]: cannot write the recording {}.", path_);
        return;
    }
    file << script_.ToText();
}

void TapRecorder::OnDestroy() {
    LevelController::LevelLoaded().Remove(loadedToken_);
    // A run that never reached a level writes nothing and leaves an existing file as it was.
    if (started_) Write();
}

}  // namespace Tallowick
