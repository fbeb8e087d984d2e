/*
 * Keeps the player's lives: regains them with the clock, spends them at once or after a delay, and
 * runs periods of infinite lives. Init must come first; it loads the record, credits the time the
 * game was closed and chooses the mode. From then on Update calls Step at intervals, and Step
 * moves between the modes and refreshes the registered displays. Waits are worked out from a saved
 * reference time and not from summed frame times, so they carry on while the game is suspended.
 */
#include "economy/LivesManager.h"

#include <algorithm>
#include <vector>

#include "economy/LivesEvents.h"
#include "economy/LivesSave.h"
#include "framework/utils/Events.h"
#include "framework/save/SaveController.h"
#include "platform/device/Clock.h"
#include "platform/util/Log.h"

namespace Tallowick {

using Platform::Clock;

namespace {
// The meaning of the record's `date` depends on the mode: the start of the current wait while
// Regenerating, the end of the period while Infinite. While Full it is not used, and RemoveLife
// sets it anew.
enum class Mode { Full, Regenerating, Infinite };

// Beyond this a saved reference time is not a closed game but a broken save or a changed clock.
constexpr int64_t IMPLAUSIBLE_SECONDS = int64_t{366} * 86400;

struct State {
    bool initialised = false;
    LivesData data;
    LivesSave* save = nullptr;
    LivesSave fallback;  // used before Init or without a save system, so reads never dangle
    Mode mode = Mode::Full;
    float sinceStep = 0;
    bool pending = false;  // a life waiting to be spent
    float pendingDelay = 0;
    // Displays are borrowed, not owned, and must be removed before they are destroyed. They must
    // not add or remove displays from inside a call made to them, as the loops run directly over
    // these vectors.
    std::vector<ILivesIndicator*> indicators;
    std::vector<ILivesPanel*> panels;
};
State& S() {
    static State s;
    return s;
}
LivesSave& Rec() {
    return S().save ? *S().save : S().fallback;
}
int64_t Now() {
    return Clock::Current().UtcTicks();
}
int64_t Duration() {
    return int64_t{S().data.oneLifeRestorationDuration} * Clock::TICKS_PER_SECOND;
}
int64_t ToSeconds(int64_t ticks) {
    // Rounded up, so the last second of a wait reads 00:01 rather than 00:00.
    return ticks <= 0 ? 0 : (ticks + Clock::TICKS_PER_SECOND - 1) / Clock::TICKS_PER_SECOND;
}

void ShowFull() {
    for (auto* i : S().indicators) i->FullText();
    for (auto* p : S().panels) p->SetTime(S().data.fullText);
}

// Regained lives for the time since `date`; a reference in the future (the clock went back) restarts
// the current life from now, so no wait is ever longer than one life.
// Returns the count to set; the reference time moves with it.
int CatchUp() {
    LivesSave& r = Rec();
    const int64_t now = Now();
    if (now < r.date) r.date = now;
    const int max = S().data.maxLivesCount;
    // A copy, so the record keeps the old count and SetLifes can tell that it changed and raise
    // the event.
    int lives = r.livesCount;
    if (lives < max && now - r.date >= Duration()) {
        // With 2 of 5 lives, 1200 seconds per life and 3000 seconds passed, 2 lives are gained and
        // the reference moves on by 2400 seconds; the remaining 600 count towards the next life.
        // The gain is capped before the cast, so a long absence cannot overshoot the maximum.
        const int64_t whole = (now - r.date) / Duration();
        const int64_t gained = std::min<int64_t>(whole, max - lives);
        lives += static_cast<int>(gained);
        r.date += gained * Duration();
    }
    if (lives >= max) r.date = now;
    return lives;
}
}  // namespace

void LivesManager::Init(LivesData data) {
    auto& s = S();
    // Displays that registered before the start stay registered and get their first refresh below.
    auto indicators = std::move(s.indicators);
    auto panels = std::move(s.panels);
    // Resets everything from an earlier run, including a pending life, which is why the displays
    // are moved aside first.
    s = State{};
    s.indicators = std::move(indicators);
    s.panels = std::move(panels);
    s.data = std::move(data);
    s.save = SaveController::GetSaveObject<LivesSave>(LivesSave::SAVE_NAME);
    if (!s.save) Platform::Log::Error("[Lives]: the save record \"Lives\" is not available; lives are not kept.");
    s.initialised = true;

    LivesSave& r = Rec();
    const int max = s.data.maxLivesCount;
    const int64_t now = Now();
    if (r.firstTime) {
        r.firstTime = false;
        r.livesCount = max;
        r.infiniteLives = false;
        r.date = now;
    } else {
        r.date = LivesSave::Decode(r.dateBinary);
        if (r.livesCount < 0 || r.livesCount > max) {
            Platform::Log::Warning("[Lives]: saved lives {} lie outside 0..{}; clamped.", r.livesCount, max);
            // Also covers a maximum that was lowered in the settings after the game was saved.
            r.livesCount = std::clamp(r.livesCount, 0, max);
        }
        if (!r.infiniteLives &&
            (r.date - now > IMPLAUSIBLE_SECONDS * Clock::TICKS_PER_SECOND ||
             now - r.date > IMPLAUSIBLE_SECONDS * Clock::TICKS_PER_SECOND)) {
            Platform::Log::Warning("[Lives]: the saved lives time lies more than a year from now; counted from now.");
        }
        if (r.infiniteLives) {
            r.livesCount = max;
            // The infinite period ran out while the game was closed: the player starts with full
            // lives, and counting begins now.
            if (now >= r.date) {
                r.infiniteLives = false;
                r.date = now;
            }
        }
        if (!r.infiniteLives) r.livesCount = CatchUp();
    }
    r.dateBinary = LivesSave::Encode(r.date);
    s.mode = r.infiniteLives ? Mode::Infinite : (r.livesCount < max ? Mode::Regenerating : Mode::Full);
    // The count is already in the record, so this refreshes the displays without raising Changed.
    SetLifes(r.livesCount);
    if (s.mode == Mode::Full) ShowFull();
    Step();
}

bool LivesManager::IsInitialised() {
    return S().initialised;
}

void LivesManager::Shutdown() {
    // This also forgets the displays and drops a pending life unspent; call SettlePendingLife
    // first if it should count.
    S() = State{};
}

const LivesData& LivesManager::Data() {
    return S().data;
}
LivesSave* LivesManager::Save() {
    return S().save;
}

int LivesManager::Lives() {
    return S().initialised ? Rec().livesCount : 0;
}

bool LivesManager::IsMaxLives() {
    return S().initialised && Rec().livesCount == S().data.maxLivesCount;
}

bool LivesManager::IsInfinite() {
    return S().initialised && Rec().infiniteLives;
}

// Stores the count as given, with no clamping, so callers keep it within 0 and the maximum. The
// event is raised only on a real change, while the displays are refreshed each time.
void LivesManager::SetLifes(int count) {
    auto& s = S();
    const bool changed = Rec().livesCount != count;
    Rec().livesCount = count;
    if (changed && s.initialised) Events<LivesEvent::Changed>::Raise({count});
    for (auto* i : s.indicators) {
        i->SetLivesCount(count);
        i->SetInfinite(Rec().infiniteLives);
    }
    for (auto* p : s.panels) p->SetLivesCount(count);
}

void LivesManager::AddLife() {
    if (!S().initialised) return;
    if (Rec().livesCount < S().data.maxLivesCount) SetLifes(Rec().livesCount + 1);
    // Step switches to Full if this was the last missing life. Otherwise the reference time stays,
    // and progress towards the next life is kept.
    if (S().mode == Mode::Regenerating) Step();
}

void LivesManager::RemoveLife() {
    auto& s = S();
    if (!s.initialised || Rec().infiniteLives) return;
    SetLifes(std::max(0, Rec().livesCount - 1));
    // Only the first life spent starts the wait. With 1200 seconds per life, spending at 0 and
    // again at 600 still returns the first life at 1200.
    if (s.mode != Mode::Regenerating) {
        Rec().date = Now();
        s.mode = Mode::Regenerating;
    }
    Step();
}

void LivesManager::StartInfiniteLives(float seconds) {
    auto& s = S();
    if (!s.initialised) return;
    // Computed in double, because a float holds only about seven digits and would lose precision
    // at tick scale.
    const int64_t end = Now() + static_cast<int64_t>(static_cast<double>(seconds) * Clock::TICKS_PER_SECOND);
    LivesSave& r = Rec();
    // A shorter reward never cuts a longer period that is already running.
    r.date = r.infiniteLives ? std::max(r.date, end) : end;
    r.infiniteLives = true;
    s.mode = Mode::Infinite;  // one routine: a second call only moves the end
    SetLifes(s.data.maxLivesCount);
    Step();
}

int64_t LivesManager::RemainingSeconds() {
    auto& s = S();
    if (!s.initialised) return 0;
    const int64_t now = Now();
    if (s.mode == Mode::Infinite) return ToSeconds(Rec().date - now);
    // Time passed counts as zero if the clock went back, so the wait shown is never longer than
    // one life. With 1200 seconds per life and 250.4 passed, 949.6 remain and 950 is returned.
    if (s.mode == Mode::Regenerating) return ToSeconds(Duration() - std::max<int64_t>(0, now - Rec().date));
    return 0;
}

void LivesManager::RemoveLifeLater(float delay) {
    if (!S().initialised) return;
    // A second start while one is pending spends the first at once: one life per start.
    SettlePendingLife();
    S().pending = true;
    // A delay of zero or less means the life is spent at the next Update, not inside this call.
    S().pendingDelay = std::max(0.0f, delay);
}

void LivesManager::SettlePendingLife() {
    if (!S().pending) return;
    // Cleared before spending, since RemoveLife raises events whose listeners may call back here.
    // During infinite lives the pending life is used up at no cost.
    S().pending = false;
    RemoveLife();
}

bool LivesManager::HasPendingLife() {
    return S().pending;
}

void LivesManager::Update(float unscaledDeltaTime) {
    auto& s = S();
    if (!s.initialised) return;
    // Checked each frame, ahead of the interval below, so the delay is not rounded up to the next
    // refresh.
    if (s.pending) {
        s.pendingDelay -= unscaledDeltaTime;
        if (s.pendingDelay <= 0) SettlePendingLife();
    }
    s.sinceStep += unscaledDeltaTime;
    if (s.sinceStep < REFRESH_INTERVAL) return;
    // The excess may be dropped because Step reads the clock; this counter only decides how often
    // the displays are refreshed.
    s.sinceStep = 0;
    Step();
}

// Does nothing while Full, so whoever enters that mode or adds a display then must show the full
// text itself.
void LivesManager::Step() {
    auto& s = S();
    LivesSave& r = Rec();
    const int max = s.data.maxLivesCount;
    if (s.mode == Mode::Infinite) {
        const int64_t now = Now();
        if (now < r.date) {
            for (auto* i : s.indicators) i->SetDuration(ToSeconds(r.date - now));
            for (auto* p : s.panels) p->SetTime(s.data.FormatRemaining(ToSeconds(r.date - now)));
            return;
        }
        // Cleared before SetLifes, which passes this flag on to the indicators.
        r.infiniteLives = false;
        r.date = now;
        s.mode = Mode::Full;
        SetLifes(max);
        ShowFull();
        return;
    }
    if (s.mode == Mode::Regenerating) {
        // Whole lives for the time passed, also after the game was suspended for longer than one life.
        SetLifes(CatchUp());
        if (r.livesCount < max) {
            const int64_t left = RemainingSeconds();
            for (auto* i : s.indicators) i->SetDuration(left);
            for (auto* p : s.panels) p->SetTime(s.data.FormatRemaining(left));
            return;
        }
        s.mode = Mode::Full;
        ShowFull();
    }
}

void LivesManager::AddIndicator(ILivesIndicator* indicator) {
    auto& s = S();
    // A display already in the list is ignored, so it is not refreshed twice per step.
    if (!indicator || std::find(s.indicators.begin(), s.indicators.end(), indicator) != s.indicators.end()) return;
    s.indicators.push_back(indicator);
    indicator->Init(s.data);
    indicator->SetLivesCount(Lives());
    indicator->SetInfinite(IsInfinite());
    if (s.initialised && s.mode == Mode::Full) indicator->FullText();
    // Fills in the remaining time at once instead of leaving it blank until the next interval.
    if (s.initialised) Step();
}

void LivesManager::RemoveIndicator(ILivesIndicator* indicator) {
    auto& v = S().indicators;
    // A pointer that was never added leaves the list as it is.
    v.erase(std::remove(v.begin(), v.end(), indicator), v.end());
}

void LivesManager::AddPanel(ILivesPanel* panel) {
    auto& s = S();
    if (!panel || std::find(s.panels.begin(), s.panels.end(), panel) != s.panels.end()) return;
    s.panels.push_back(panel);
    panel->SetLivesCount(Lives());
    if (s.initialised && s.mode == Mode::Full) panel->SetTime(s.data.fullText);
    if (s.initialised) Step();
}

void LivesManager::RemovePanel(ILivesPanel* panel) {
    auto& v = S().panels;
    v.erase(std::remove(v.begin(), v.end(), panel), v.end());
}

}  // namespace Tallowick
