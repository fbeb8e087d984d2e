#include "boardsim/BoardHintSearch.h"

#include <chrono>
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

Hint BoardHintSearch::Find(const BoardSnapshot& board, double budgetSeconds, const std::atomic<bool>* cancel,
                           const MoveTiming& timing) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    Hint hint;
    BoardSimulation sim;
    if (!sim.Restore(board) || sim.StageComplete()) return hint;
    sim.Settle(0, ToFrames(timing.maxSettle));
    const BoardSnapshot settled = sim.Snapshot();
    SearchOptions options;
    options.maxStates = MAX_HINT_STATES;
    options.timing = timing;
    options.cancel = cancel;
    options.maxSeconds = budgetSeconds - std::chrono::duration<double>(Clock::now() - began).count();
    const SearchResult found = SearchBoard({&settled, 1}, options);
    hint.statesExplored = found.statesExplored;
    if (found.solved && !found.path.empty()) {
        hint.kind = Hint::Kind::Move;
        hint.fromHole = found.path.front().from;
        hint.toHole = found.path.front().to;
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
