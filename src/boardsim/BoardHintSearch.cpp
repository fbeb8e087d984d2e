#include "boardsim/BoardHintSearch.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "boardsim/BoardSimulation.h"
#include "boardsim/BoardSnapshot.h"

namespace Tallowick {

namespace {
// Far more than a budget of a second reaches; only a bound on the memory a search may take.
constexpr int MAX_HINT_STATES = 200000;
}  // namespace

struct BoardHintSearch::Job {
    std::thread thread;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    Hint answer;  // written by the worker before `done`
};

namespace {

// The lines of the last hints, by the board each of their moves starts from: a player following hints
// asks again on a board a line already passes through, and a replay of it is far cheaper than a search.
// Beside the line shown, the lines found for the other push of a swing are kept, as the game's push may
// take the board onto one of them.
struct KeptLine {
    std::vector<std::vector<int>> keys;  // the board before each move of `line`
    std::vector<SearchStep> line;
};
struct LineCache {
    static constexpr std::size_t MAX_LINES = 8;
    std::mutex mutex;
    std::vector<Platform::Vector2> holes;  // the stage's base holes, which tell stages apart
    std::vector<KeptLine> lines;           // the newest first
};

LineCache& Lines() {
    static LineCache cache;
    return cache;
}

// The rest of every kept line that passes through this board, the newest first.
std::vector<std::vector<SearchStep>> CachedLines(const BoardSnapshot& settled, const std::vector<int>& key) {
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    std::vector<std::vector<SearchStep>> out;
    if (c.holes != settled.baseHoles) return out;
    // By the screws alone: a plank may come to rest a little apart from where the line had it, and the
    // line is played again before it is shown.
    const auto screws = [](const std::vector<int>& k) { return std::vector<int>(k.begin(), std::find(k.begin(), k.end(), -1)); };
    const std::vector<int> now = screws(key);
    for (const KeptLine& kept : c.lines)
        for (std::size_t i = 0; i < kept.keys.size(); ++i)
            if (screws(kept.keys[i]) == now) {
                out.emplace_back(kept.line.begin() + static_cast<std::ptrdiff_t>(i), kept.line.end());
                break;
            }
    return out;
}

// The boards a line passes through, played under one push, kept for the next hints.
void KeepLine(const BoardSnapshot& settled, const std::vector<SearchStep>& line, const MoveTiming& timing) {
    BoardSimulation sim;
    sim.Restore(settled);
    KeptLine kept;
    for (SearchStep step : line) {
        kept.keys.push_back(sim.Key());
        if (!PlayMove(sim, timing, step, true)) return;
    }
    kept.line = line;
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    if (c.holes != settled.baseHoles) c.lines.clear();
    c.holes = settled.baseHoles;
    c.lines.insert(c.lines.begin(), std::move(kept));
    if (c.lines.size() > LineCache::MAX_LINES) c.lines.pop_back();
}

// Whether the line still clears the stage when every swinging plank is first pushed the `sign` way: played
// as found, and where it no longer clears, searched again from the board after its first move (a line
// found so is kept).
bool HoldsUnderPush(const BoardSnapshot& settled, const std::vector<SearchStep>& line, int sign,
                    const SearchOptions& options, bool searchAgain) {
    BoardSimulation sim;
    sim.Restore(settled);
    sim.ForcePush(sign);
    bool cleared = true;
    for (SearchStep step : line) {
        if (!PlayMove(sim, options.timing, step, true)) {
            cleared = false;
            break;
        }
    }
    if (cleared && sim.StageComplete()) return true;
    if (!searchAgain) return false;
    sim.Restore(settled);
    sim.ForcePush(sign);
    SearchStep first = line.front();
    if (!PlayMove(sim, options.timing, first, true)) return false;
    if (sim.StageComplete()) return true;
    const BoardSnapshot after = sim.Snapshot();
    const SearchResult found = SearchBoard({&after, 1}, options);
    if (found.solved && !found.path.empty()) KeepLine(after, found.path, options.timing);
    return found.solved;
}

// A kept line that holds on this board under either push as it is played.
std::optional<std::vector<SearchStep>> KeptLineHolding(const BoardSnapshot& settled, const std::vector<int>& key,
                                                       const SearchOptions& options) {
    for (const std::vector<SearchStep>& line : CachedLines(settled, key))
        if (HoldsUnderPush(settled, line, 1, options, false) && HoldsUnderPush(settled, line, -1, options, false))
            return line;
    return std::nullopt;
}

}  // namespace

Hint BoardHintSearch::Find(const BoardSnapshot& board, double budgetSeconds, const std::atomic<bool>* cancel,
                           const MoveTiming& playerTiming) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const auto left = [&] { return budgetSeconds - std::chrono::duration<double>(Clock::now() - began).count(); };
    // The player reads the hint before moving: by then the planks at rest have fallen asleep, on this board
    // and after every move of the line.
    MoveTiming timing = playerTiming;
    timing.untilAsleep = true;
    Hint hint;
    BoardSimulation sim;
    if (!sim.Restore(board) || sim.StageComplete()) return hint;
    // A board still moving is for once it has settled; one at rest is as the player finds it after the wait.
    if (!sim.IsAtRest()) sim.Settle(0, ToFrames(timing.maxSettle));
    sim.SleepResting();
    // The move is for the board once a hole is free to take it, as the player waits for a swing to pass.
    if (const int wait = FramesUntilMove(sim.Snapshot(), timing); wait > 0) sim.Step(wait);
    const BoardSnapshot settled = sim.Snapshot();
    SearchOptions options;
    options.maxStates = MAX_HINT_STATES;
    options.timing = timing;
    options.cancel = cancel;
    // A swinging plank's first push falls either way in the game: a move is shown only when the stage stays
    // winnable after it under both. The first line found is kept for when no move holds under both.
    std::optional<SearchStep> fallback;
    SearchResult found;
    if (auto kept = KeptLineHolding(settled, sim.Key(), options)) {
        found.solved = true;
        found.path = std::move(*kept);
    }
    while (!found.solved) {
        options.maxSeconds = left();
        found = SearchBoard({&settled, 1}, options);
        hint.statesExplored += found.statesExplored;
        if (!found.solved || found.path.empty()) break;
        if (!fallback) fallback = found.path.front();
        SearchOptions check = options;
        check.skipFirst.clear();
        bool holds = true;
        for (int sign : {1, -1}) {
            check.maxSeconds = left();
            if (check.maxSeconds <= 0 || !HoldsUnderPush(settled, found.path, sign, check, true)) {
                holds = false;
                break;
            }
        }
        if (holds || left() <= 0 || (cancel && cancel->load(std::memory_order_relaxed))) break;
        options.skipFirst.emplace_back(found.path.front().from, found.path.front().to);
        found.solved = false;
    }
    if (found.solved && !found.path.empty()) {
        KeepLine(settled, found.path, timing);
        hint.kind = Hint::Kind::Move;
        hint.fromHole = found.path.front().from;
        hint.toHole = found.path.front().to;
    } else if (fallback) {
        hint.kind = Hint::Kind::Move;
        hint.fromHole = fallback->from;
        hint.toHole = fallback->to;
    } else if (found.exhausted || found.noMoveAtStart) {
        hint.kind = Hint::Kind::NoWayOut;
    } else if (found.solved) {
        hint.kind = Hint::Kind::Failed;  // settling alone cleared it: there is nothing to show
    } else {
        hint.kind = Hint::Kind::OutOfTime;
    }
    hint.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return hint;
}

BoardHintSearch::BoardHintSearch() = default;

BoardHintSearch::~BoardHintSearch() {
    Cancel();
    Reap(true);
}

bool BoardHintSearch::Start(const StageLoader& board, const StageData& /*stage*/, double budgetSeconds) {
    Cancel();
    Reap(false);
    BoardSnapshot snapshot = CaptureBoard(board);
    if (!snapshot.Valid()) return false;
    auto job = std::make_shared<Job>();
    Job* raw = job.get();
    // The worker owns its copy of the board and touches nothing of the game's.
    job->thread = std::thread([raw, snapshot = std::move(snapshot), budgetSeconds] {
        raw->answer = Find(snapshot, budgetSeconds, &raw->cancel);
        raw->done.store(true, std::memory_order_release);
    });
    current_ = std::move(job);
    return true;
}

std::optional<Hint> BoardHintSearch::Poll() {
    Reap(false);
    if (!current_ || !current_->done.load(std::memory_order_acquire)) return std::nullopt;
    current_->thread.join();
    Hint answer = current_->answer;
    current_.reset();
    return answer;
}

void BoardHintSearch::Cancel() {
    if (!current_) return;
    current_->cancel.store(true, std::memory_order_relaxed);
    dropped_.push_back(std::move(current_));
    current_.reset();
}

bool BoardHintSearch::Searching() const {
    return current_ != nullptr;
}

void BoardHintSearch::Reap(bool wait) {
    std::erase_if(dropped_, [wait](const std::shared_ptr<Job>& job) {
        if (!wait && !job->done.load(std::memory_order_acquire)) return false;
        if (job->thread.joinable()) job->thread.join();
        return true;
    });
}

namespace {
std::unique_ptr<BoardHintSearch>& SharedSearch() {
    static std::unique_ptr<BoardHintSearch> search;
    return search;
}
}  // namespace

IHintSearch& BoardHintSearch::Shared() {
    auto& search = SharedSearch();
    if (!search) search = std::make_unique<BoardHintSearch>();
    return *search;
}

void BoardHintSearch::Shutdown() {
    SharedSearch().reset();
}

}  // namespace Tallowick
