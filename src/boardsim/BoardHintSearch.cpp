#include "boardsim/BoardHintSearch.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "boardsim/BoardRules.h"
#include "boardsim/BoardSimulation.h"
#include "boardsim/BoardSnapshot.h"

namespace Tallowick {

namespace {
// Far more than a budget of a second reaches; only a bound on the memory a search may take.
constexpr int MAX_HINT_STATES = 200000;
// The most of the budget the kept lines take, mending included.
constexpr double KEPT_SHARE = 0.4;
// The draws of the swings' pushes searched besides the first before a board is said to have no way out.
constexpr uint64_t OTHER_PUSH_SEEDS[] = {2, 3};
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
    std::vector<std::vector<int>> keys;    // the same boards as a search keys them
    std::vector<SearchStep> line;
    bool clears = false;  // the stage, played so
};
struct LineCache {
    static constexpr std::size_t MAX_LINES = 16;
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

bool SameMove(const SearchStep& a, const SearchStep& b) {
    return a.from == b.from && a.to == b.to;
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
    for (auto it = c.lines.begin(); it != c.lines.end(); ++it) {
        const std::vector<SearchStep>& line = it->line;
        if (line.size() < rest.size() ||
            !std::equal(rest.begin(), rest.end(), line.end() - static_cast<std::ptrdiff_t>(rest.size()), SameMove))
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

// A move of a line played again: its swings pushed as the line had them, or all the `forced` way. `step`
// ends up as played, with the pushes given.
bool Replay(BoardSimulation& sim, const MoveTiming& timing, SearchStep& step, int forced) {
    sim.ForcePush(forced);
    if (forced == 0)
        sim.ScriptPushes(step.pushSigns, step.pushes);
    else
        sim.ScriptPushes(0, 0);
    return PlayMove(sim, timing, step, true);
}

// A line played again on `sim`, the swings of its first move pushed the `sign` way (0: as the line had
// them), up to a refused move or the stage's end: `played` holds the moves as they went and the board
// before each, `before` (when given) the board before each move but the first.
void PlayLine(BoardSimulation& sim, const std::vector<SearchStep>& line, int sign, const MoveTiming& timing,
              KeptLine& played, std::vector<BoardSnapshot>* before = nullptr, int* firstPushes = nullptr) {
    for (std::size_t i = 0; i < line.size() && !sim.StageComplete(); ++i) {
        if (i > 0 && before) before->push_back(sim.Snapshot());
        std::vector<int> key = sim.Key();
        std::vector<int> pieces = Pieces(key);
        key.push_back(-2);
        SearchStep step = line[i];
        if (!Replay(sim, timing, step, i == 0 ? sign : 0)) return;
        if (i == 0 && firstPushes) *firstPushes = sim.PushesGiven();
        played.pieces.push_back(std::move(pieces));
        played.keys.push_back(std::move(key));
        played.line.push_back(step);
    }
    played.clears = sim.StageComplete();
}

// A line kept for the next hints, the newest first; the same moves through the same boards are kept once.
void Keep(const std::vector<Platform::Vector2>& holes, KeptLine kept) {
    if (kept.line.empty()) return;
    const auto same = [&kept](const KeptLine& k) {
        return k.pieces == kept.pieces &&
               std::equal(k.line.begin(), k.line.end(), kept.line.begin(), kept.line.end(), SameMove);
    };
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    ForStage(c, holes);
    std::erase_if(c.lines, same);
    c.lines.insert(c.lines.begin(), std::move(kept));
    if (c.lines.size() > LineCache::MAX_LINES) c.lines.pop_back();
}

// The boards a line passes through, played as it was found (its first swings pushed the `sign` way when
// given), kept for the next hints when every move plays.
void KeepLine(const BoardSnapshot& settled, const std::vector<SearchStep>& line, const MoveTiming& timing,
              int sign = 0) {
    BoardSimulation sim;
    sim.Restore(settled);
    KeptLine kept;
    PlayLine(sim, line, sign, timing, kept);
    if (kept.line.size() == line.size() || sim.StageComplete()) Keep(settled.baseHoles, std::move(kept));
}

// The boards the kept lines that clear pass through, each with the rest of its line: a search that
// reaches one has a line to the stage's end (the board may lie a little apart, and the line is played
// again before it is shown). Not this board's screws and planks, nor those of a board a hint answered: a
// line back to one would take the player round a ring.
struct KnownBoards {
    std::unordered_map<std::vector<int>, int, BoardRules::KeyHash> ids;
    std::vector<std::vector<SearchStep>> rests;
    std::vector<bool> parted;  // by id: a line through it, played again, did not clear
};

KnownBoards KnownFor(const BoardSnapshot& settled, const std::vector<int>& now) {
    KnownBoards known;
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    if (c.holes != settled.baseHoles) return known;
    for (const KeptLine& kept : c.lines) {
        if (!kept.clears) continue;
        for (std::size_t i = 0; i < kept.keys.size(); ++i)
            if (kept.pieces[i] != now && std::find(c.asked.begin(), c.asked.end(), kept.pieces[i]) == c.asked.end() &&
                known.ids.emplace(kept.keys[i], static_cast<int>(known.rests.size())).second)
                known.rests.emplace_back(kept.line.begin() + static_cast<std::ptrdiff_t>(i), kept.line.end());
    }
    known.parted.assign(known.rests.size(), false);
    return known;
}

// A search from `start` that ends on a known board as on a cleared one, its path led on to the end. A
// known board only looks like the one the search reached: the line is played again, and where it does not
// clear, the search goes on without that board.
SearchResult SearchFrom(const BoardSnapshot& start, SearchOptions options, KnownBoards& known) {
    if (!known.ids.empty())
        options.known = [&known](const std::vector<int>& key) {
            const auto it = known.ids.find(key);
            return it == known.ids.end() || known.parted[static_cast<std::size_t>(it->second)] ? -1 : it->second;
        };
    const auto began = std::chrono::steady_clock::now();
    const double budget = options.maxSeconds;
    for (;;) {
        SearchResult found = SearchBoard({&start, 1}, options);
        if (!found.solved || found.knownAt < 0) return found;
        const std::vector<SearchStep>& rest = known.rests[static_cast<std::size_t>(found.knownAt)];
        found.path.insert(found.path.end(), rest.begin(), rest.end());
        BoardSimulation sim;
        sim.Restore(start);
        KeptLine played;
        PlayLine(sim, found.path, 0, options.timing, played);
        if (played.clears) return found;
        known.parted[static_cast<std::size_t>(found.knownAt)] = true;
        options.maxSeconds = budget - std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (options.maxSeconds <= 0) return SearchResult{};
    }
}

// Whether the line still clears the stage when the swings its first move sets off are first pushed the
// `sign` way, the later ones as the line had them: played so, and where it no longer clears, searched
// again from the board after its first move (a line found so is kept). `firstPushes`: the swings the
// first move set off; with none, the other sign plays alike.
bool HoldsUnderPush(const BoardSnapshot& settled, const std::vector<SearchStep>& line, int sign,
                    const SearchOptions& options, KnownBoards& known, int* firstPushes) {
    BoardSimulation sim;
    sim.Restore(settled);
    KeptLine played;
    PlayLine(sim, line, sign, options.timing, played, nullptr, firstPushes);
    if (sim.StageComplete()) {
        // The boards of this push are where the game goes when its swing falls this way.
        Keep(settled.baseHoles, std::move(played));
        return true;
    }
    if (played.line.empty()) return false;
    sim.Restore(settled);
    SearchStep first = line.front();
    if (!Replay(sim, options.timing, first, sign)) return false;
    if (sim.StageComplete()) return true;
    const BoardSnapshot after = sim.Snapshot();
    const SearchResult found = SearchFrom(after, options, known);
    if (found.solved && !found.path.empty()) {
        std::vector<SearchStep> whole{first};
        whole.insert(whole.end(), found.path.begin(), found.path.end());
        KeepLine(settled, whole, options.timing, sign);
    }
    return found.solved;
}

// A kept line on this board, its first move's swings pushed the `sign` way, the later ones as the line had
// them. Where the replay no longer clears (the simulation is chaotic: a board restored to a pose a little
// off plays on a little apart), the board it went wrong on is searched again, then the board after the
// first move, each with `seconds`. The line that clears, kept with the boards of this replay, or none.
std::optional<std::vector<SearchStep>> Mended(const BoardSnapshot& settled, const std::vector<SearchStep>& line, int sign,
                                              const SearchOptions& options, KnownBoards& known, double seconds,
                                              int* firstPushes) {
    BoardSimulation sim;
    sim.Restore(settled);
    std::vector<BoardSnapshot> before;  // the board before each move but the first
    KeptLine played;
    PlayLine(sim, line, sign, options.timing, played, &before, firstPushes);
    const std::size_t i = played.line.size();
    if (sim.StageComplete()) {
        std::vector<SearchStep> rest = played.line;
        // The next hint meets the boards of this replay, from the board as it is, not those the line was
        // found on.
        Keep(settled.baseHoles, std::move(played));
        return rest;
    }
    if (i == 0) return std::nullopt;
    if (i == line.size()) before.push_back(sim.Snapshot());  // played through with planks left
    SearchOptions again = options;
    again.skipFirst.clear();
    for (const std::size_t from : {i, std::size_t{1}}) {
        if (seconds <= 0 || (from == 1 && i == 1)) break;
        again.maxSeconds = seconds;
        const SearchResult found = SearchFrom(before[from - 1], again, known);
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
        KeepLine(settled, mended, options.timing, first == 0 ? sign : 0);
        return mended;
    }
    return std::nullopt;
}

// The moves from this board that lead back to one a hint already answered a move on, should no plank fall.
std::vector<std::pair<int, int>> MovesBack(const std::vector<int>& pieces, int holes) {
    std::vector<std::pair<int, int>> out;
    const auto split = std::find(pieces.begin(), pieces.end(), -1);
    for (auto from = pieces.begin(); from != split; ++from)
        for (int to = 0; to < holes; ++to)
            if (!std::binary_search(pieces.begin(), split, to) && LeadsBack(pieces, SearchStep{*from, to}))
                out.emplace_back(*from, to);
    return out;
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
    // its replay is far cheaper than a search of the whole board. Every such line is played again under
    // both pushes before any is mended, and mending stops at a share of the budget: a search of the whole
    // board, left with too little, finds nothing when the kept lines have parted from the board.
    std::optional<SearchStep> keptFallback;  // the first move of a kept line that clears under one push
    bool fromKept = false;
    const std::vector<int> pieces = Pieces(sim.Key());
    ForgetAskedIfBegunAgain(pieces);
    struct Tried {
        std::vector<SearchStep> line;
        int pushes = 1;
        std::optional<std::vector<SearchStep>> plus, minus;
    };
    std::vector<Tried> tried;
    KnownBoards known = KnownFor(settled, pieces);
    for (std::vector<SearchStep>& line : CachedLines(settled, pieces)) {
        // Lines of the same moves play and mend alike from this board: the newest stands for them all.
        const auto same = [&line](const Tried& t) {
            return std::equal(t.line.begin(), t.line.end(), line.begin(), line.end(), SameMove);
        };
        if (!LeadsBack(pieces, line.front()) && std::none_of(tried.begin(), tried.end(), same))
            tried.emplace_back().line = std::move(line);
    }
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const double keptUntil = budgetSeconds * KEPT_SHARE;
    for (const bool mend : {false, true}) {
        for (Tried& t : tried) {
            const double share = keptUntil - (budgetSeconds - left());
            if (cancelled() || share <= 0) break;
            const int signs = (t.plus ? 0 : 1) + (t.pushes > 0 && !t.minus ? 1 : 0);
            if (mend && signs == 0) continue;  // both cleared, with another first move
            // Mended searches twice at most: the signs left to mend share what is left of the share.
            const double seconds = mend ? share / (2 * signs) : 0;
            if (!t.plus) t.plus = Mended(settled, t.line, 1, options, known, seconds, &t.pushes);
            if (t.pushes == 0)
                t.minus = t.plus;
            else if (!t.minus)
                t.minus = Mended(settled, t.line, -1, options, known, seconds, nullptr);
            if (t.plus && t.minus && SameMove(t.plus->front(), t.minus->front())) {
                found.solved = true;
                found.path = *t.plus;
                fromKept = true;
                break;
            }
            if (!keptFallback && (t.plus || t.minus)) keptFallback = (t.plus ? *t.plus : *t.minus).front();
        }
        if (found.solved) break;
    }
    // A search of the whole board leaves out the moves back to a board a hint answered, and tries them only
    // when no other line is left.
    const std::vector<std::pair<int, int>> back = MovesBack(pieces, sim.HoleCount());
    options.skipFirst = back;
    for (int round = 0; round < 2 && !found.solved; ++round) {
        if (round == 1) {
            // Every other line was seen to fail: going back beats no hint.
            if (back.empty() || fallback || !(found.exhausted || found.noMoveAtStart) || left() <= 0) break;
            options.skipFirst.clear();
        }
        while (!found.solved) {
            options.maxSeconds = left();
            found = SearchFrom(settled, options, known);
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
                if (check.maxSeconds <= 0 || !HoldsUnderPush(settled, found.path, sign, check, known, &pushes)) {
                    holds = false;
                    break;
                }
                if (pushes == 0) break;
            }
            if (holds || left() <= 0 || cancelled()) break;
            options.skipFirst.emplace_back(found.path.front().from, found.path.front().to);
            found.solved = false;
        }
    }
    // A search that saw every board under one draw of the swings' pushes proves nothing of the others, and
    // "no way out" sends the player to a restart: the other draws the proof tools use are searched first.
    if (!found.solved && found.exhausted && !found.noMoveAtStart && !fallback && !keptFallback) {
        options.skipFirst.clear();
        for (const uint64_t seed : OTHER_PUSH_SEEDS) {
            options.seeds = {seed};
            options.maxSeconds = left();
            if (options.maxSeconds <= 0 || cancelled()) {
                found.exhausted = false;
                break;
            }
            found = SearchFrom(settled, options, known);
            hint.statesExplored += found.statesExplored;
            if (found.solved && !found.path.empty()) {
                // It clears under some pushes only: shown as a line that holds under one.
                fallback = found.path.front();
                KeepLine(settled, found.path, timing);
                found.solved = false;
                break;
            }
            if (!found.exhausted) break;
        }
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
}

void BoardHintSearch::ForgetKeptLines() {
    LineCache& c = Lines();
    std::lock_guard lock(c.mutex);
    c.lines.clear();
    c.asked.clear();
    c.holes.clear();
}

}  // namespace Tallowick
