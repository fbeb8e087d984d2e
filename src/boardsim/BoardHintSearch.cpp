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
    std::vector<std::vector<int>> pieces;  // the board before each move of `line`, without poses (`Pieces`)
    std::vector<SearchStep> line;
};
struct LineCache {
    static constexpr std::size_t MAX_LINES = 8;
    std::mutex mutex;
    std::vector<Platform::Vector2> holes;  // the stage's base holes, which tell stages apart
    std::vector<KeptLine> lines;           // the newest first
    // The boards the last hints answered a move on, without poses: a kept line is not followed back to one.
    static constexpr std::size_t MAX_ASKED = 32;
    std::vector<std::vector<int>> asked;
};

LineCache& Lines() {
    static LineCache cache;
    return cache;
}

// The cache, held, for the stage of these base holes: what it kept of another stage is dropped.
void ForStage(LineCache& c, const std::vector<Platform::Vector2>& holes) {
    if (c.holes == holes) return;
    c.lines.clear();
    c.asked.clear();
    c.holes = holes;
}

// A board's key without the poses: the screwed holes and the planks left.
std::vector<int> Pieces(const std::vector<int>& key) {
    const auto split = std::find(key.begin(), key.end(), -1);
    std::vector<int> out(key.begin(), split);
    out.push_back(-1);
    for (auto p = split + (split != key.end() ? 1 : 0); p < key.end(); p += 4)
        out.push_back(*p);
    return out;
}

// The rest of every kept line that passes through this board, the newest first.
std::vector<std::vector<SearchStep>> CachedLines(const BoardSnapshot& settled, const std::vector<int>& now) {
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    std::vector<std::vector<SearchStep>> out;
    if (c.holes != settled.baseHoles) return out;
    // By the screws and the planks left, not their poses: a plank may come to rest a little apart from
    // where the line had it, and the line is played again before it is shown. A line may pass the same
    // screws and planks twice (a screw moved away and back, the poses apart): the rest from the last time
    // goes on, else following it would go round the same two boards for ever.
    for (const KeptLine& kept : c.lines)
        for (std::size_t i = kept.pieces.size(); i-- > 0;)
            if (kept.pieces[i] == now) {
                out.emplace_back(kept.line.begin() + static_cast<std::ptrdiff_t>(i), kept.line.end());
                break;
            }
    return out;
}

// The kept line that ends with this rest becomes the newest: the next hint goes on with the line it
// showed before any other through the same board, else two lines through the same boards could take
// turns and send the player round them.
void PromoteLine(const std::vector<SearchStep>& rest) {
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    const auto sameMove = [](const SearchStep& a, const SearchStep& b) { return a.from == b.from && a.to == b.to; };
    for (auto it = c.lines.begin(); it != c.lines.end(); ++it) {
        const std::vector<SearchStep>& line = it->line;
        if (line.size() < rest.size() ||
            !std::equal(rest.begin(), rest.end(), line.end() - static_cast<std::ptrdiff_t>(rest.size()), sameMove))
            continue;
        std::rotate(c.lines.begin(), it, it + 1);
        return;
    }
}

// Whether a hint answered a move on the board this move leads back to, should no plank fall: a line that
// goes there would take the player round a ring of boards.
bool LeadsBack(const std::vector<int>& pieces, const SearchStep& move) {
    const auto split = std::find(pieces.begin(), pieces.end(), -1);
    std::vector<int> next(pieces.begin(), split);
    std::erase(next, move.from);
    next.insert(std::lower_bound(next.begin(), next.end(), move.to), move.to);
    next.insert(next.end(), split, pieces.end());
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    return std::find(c.asked.begin(), c.asked.end(), next) != c.asked.end();
}

// The planks left on a board without poses.
std::size_t PlanksIn(const std::vector<int>& pieces) {
    return static_cast<std::size_t>(pieces.end() - std::find(pieces.begin(), pieces.end(), -1)) - 1;
}

// A board with more planks than the last one answered is the stage begun again: the ring is another.
void ForgetAskedIfBegunAgain(const std::vector<int>& pieces) {
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    if (!c.asked.empty() && PlanksIn(pieces) > PlanksIn(c.asked.back())) c.asked.clear();
}

void Asked(const BoardSnapshot& settled, const std::vector<int>& pieces) {
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    ForStage(c, settled.baseHoles);
    if (std::find(c.asked.begin(), c.asked.end(), pieces) != c.asked.end()) return;
    c.asked.push_back(pieces);
    if (c.asked.size() > LineCache::MAX_ASKED) c.asked.erase(c.asked.begin());
}

// A move of a line played again: its swings pushed as the line had them, or all the `forced` way.
bool Replay(BoardSimulation& sim, const MoveTiming& timing, SearchStep step, int forced) {
    sim.ForcePush(forced);
    if (forced == 0)
        sim.ScriptPushes(step.pushSigns, step.pushes);
    else
        sim.ScriptPushes(0, 0);
    return PlayMove(sim, timing, step, true);
}

// The boards a line passes through, played as it was found, kept for the next hints.
void KeepLine(const BoardSnapshot& settled, const std::vector<SearchStep>& line, const MoveTiming& timing) {
    BoardSimulation sim;
    sim.Restore(settled);
    KeptLine kept;
    for (const SearchStep& step : line) {
        kept.pieces.push_back(Pieces(sim.Key()));
        if (!Replay(sim, timing, step, 0)) return;
    }
    kept.line = line;
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    ForStage(c, settled.baseHoles);
    c.lines.insert(c.lines.begin(), std::move(kept));
    if (c.lines.size() > LineCache::MAX_LINES) c.lines.pop_back();
}

// Whether the line still clears the stage when the swings its first move sets off are first pushed the
// `sign` way, the later ones as the line had them: played so, and where it no longer clears, searched
// again from the board after its first move (a line found so is kept). `firstPushes`: the swings the
// first move set off; with none, the other sign plays alike.
bool HoldsUnderPush(const BoardSnapshot& settled, const std::vector<SearchStep>& line, int sign,
                    const SearchOptions& options, bool searchAgain, int* firstPushes = nullptr) {
    BoardSimulation sim;
    sim.Restore(settled);
    bool cleared = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!Replay(sim, options.timing, line[i], i == 0 ? sign : 0)) {
            cleared = false;
            break;
        }
        if (i == 0 && firstPushes) *firstPushes = sim.PushesGiven();
    }
    if (cleared && sim.StageComplete()) return true;
    if (!searchAgain) return false;
    sim.Restore(settled);
    if (!Replay(sim, options.timing, line.front(), sign)) return false;
    if (sim.StageComplete()) return true;
    const BoardSnapshot after = sim.Snapshot();
    const SearchResult found = SearchBoard({&after, 1}, options);
    if (found.solved && !found.path.empty()) KeepLine(after, found.path, options.timing);
    return found.solved;
}

// A kept line on this board, its first move's swings pushed the `sign` way, the later ones as the line had
// them. Where the replay no longer clears (the simulation is chaotic: a board restored to a pose a little
// off plays on a little apart), the board it went wrong on is searched again, then the board after the
// first move, each with `seconds`. The line that clears, kept, or none.
std::optional<std::vector<SearchStep>> Mended(const BoardSnapshot& settled, const std::vector<SearchStep>& line, int sign,
                                              const SearchOptions& options, double seconds, int* firstPushes) {
    BoardSimulation sim;
    sim.Restore(settled);
    std::vector<BoardSnapshot> before;  // the board before each move but the first
    std::size_t i = 0;
    for (; i < line.size(); ++i) {
        if (i > 0) before.push_back(sim.Snapshot());
        if (!Replay(sim, options.timing, line[i], i == 0 ? sign : 0)) break;
        if (i == 0 && firstPushes) *firstPushes = sim.PushesGiven();
        if (sim.StageComplete())
            return std::vector<SearchStep>(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    if (i == 0) return std::nullopt;
    if (i == line.size()) before.push_back(sim.Snapshot());  // played through with planks left
    SearchOptions again = options;
    again.skipFirst.clear();
    for (const std::size_t from : {i, std::size_t{1}}) {
        if (seconds <= 0 || (from == 1 && i == 1)) break;
        again.maxSeconds = seconds;
        const SearchResult found = SearchBoard({&before[from - 1], 1}, again);
        if (!found.solved) continue;
        // The part of the line before the search goes on from its last pass through this board's screws
        // and planks: a line that comes back to them would be shown round and round.
        std::size_t first = 0;
        const std::vector<int> now = Pieces(BoardSimulation::KeyOf(settled));
        for (std::size_t k = from; k > 0; --k)
            if (Pieces(BoardSimulation::KeyOf(before[k - 1])) == now) {
                first = k;
                break;
            }
        std::vector<SearchStep> mended(line.begin() + static_cast<std::ptrdiff_t>(first),
                                       line.begin() + static_cast<std::ptrdiff_t>(from));
        mended.insert(mended.end(), found.path.begin(), found.path.end());
        KeepLine(settled, mended, options.timing);
        return mended;
    }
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
    if (!sim.IsAtRest()) sim.Settle(0, ToFrames(timing.readSettle));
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
    // The lines of the last hints first: a player following them asks on a board one passes through, and
    // its replay, mended where needed, is far cheaper than a search of the whole board. Half the budget at
    // most goes to them.
    std::optional<SearchStep> keptFallback;  // the first move of a kept line that clears under one push
    bool fromKept = false;
    const std::vector<int> pieces = Pieces(sim.Key());
    ForgetAskedIfBegunAgain(pieces);
    for (const std::vector<SearchStep>& line : CachedLines(settled, pieces)) {
        if (left() < budgetSeconds / 2 || (cancel && cancel->load(std::memory_order_relaxed))) break;
        if (LeadsBack(pieces, line.front())) continue;
        int pushes = 1;
        const auto plus = Mended(settled, line, 1, options, left() / 4, &pushes);
        const auto minus = pushes == 0 ? plus : Mended(settled, line, -1, options, left() / 4, nullptr);
        if (plus && minus) {
            found.solved = true;
            found.path = *plus;
            fromKept = true;
            break;
        }
        if (!keptFallback && (plus || minus)) keptFallback = line.front();
    }
    while (!found.solved) {
        options.maxSeconds = left();
        found = SearchBoard({&settled, 1}, options);
        hint.statesExplored += found.statesExplored;
        if (!found.solved || found.path.empty()) break;
        if (!fallback) {
            fallback = found.path.front();
            // Kept even when no move holds under both pushes: the next hint replays it before searching.
            KeepLine(settled, found.path, timing);
        }
        SearchOptions check = options;
        check.skipFirst.clear();
        bool holds = true;
        int pushes = 1;
        for (int sign : {1, -1}) {
            check.maxSeconds = left();
            if (check.maxSeconds <= 0 || !HoldsUnderPush(settled, found.path, sign, check, true, &pushes)) {
                holds = false;
                break;
            }
            if (pushes == 0) break;
        }
        if (holds || left() <= 0 || (cancel && cancel->load(std::memory_order_relaxed))) break;
        options.skipFirst.emplace_back(found.path.front().from, found.path.front().to);
        found.solved = false;
    }
    if (found.solved && !found.path.empty()) {
        if (fromKept)
            PromoteLine(found.path);
        else
            KeepLine(settled, found.path, timing);
        hint.kind = Hint::Kind::Move;
        hint.fromHole = found.path.front().from;
        hint.toHole = found.path.front().to;
    } else if (keptFallback || fallback) {
        // A line that clears under one push, checked on this very board, before one only found.
        const SearchStep move = keptFallback ? *keptFallback : *fallback;
        hint.kind = Hint::Kind::Move;
        hint.fromHole = move.from;
        hint.toHole = move.to;
    } else if (found.exhausted || found.noMoveAtStart) {
        hint.kind = Hint::Kind::NoWayOut;
    } else if (found.solved) {
        hint.kind = Hint::Kind::Failed;  // settling alone cleared it: there is nothing to show
    } else {
        hint.kind = Hint::Kind::OutOfTime;
    }
    if (hint.kind == Hint::Kind::Move) Asked(settled, pieces);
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
    ForgetKeptLines();
}

void BoardHintSearch::ForgetKeptLines() {
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    c.lines.clear();
    c.asked.clear();
    c.holes.clear();
}

}  // namespace Tallowick
