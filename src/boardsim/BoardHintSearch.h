// The hint's search on a board simulation, on a worker thread: the live board is read on the main thread
// at Start, the worker searches a copy, Poll hands the answer over.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "boardsim/BoardSearch.h"
#include "boardsim/HintSearch.h"

namespace Tallowick {

struct BoardSnapshot;

class BoardHintSearch final : public IHintSearch {
public:
    BoardHintSearch();
    // Drops what runs and waits for the workers to end.
    ~BoardHintSearch() override;

    bool Start(const StageLoader& board, const StageData& stage, double budgetSeconds) override;
    std::optional<Hint> Poll() override;
    void Cancel() override;
    bool Searching() const override;

    // The search itself, on the calling thread: a first move of a winning line from the board as it is
    // (left to settle first, as it will be by the time the player moves).
    static Hint Find(const BoardSnapshot& board, double budgetSeconds, const std::atomic<bool>* cancel = nullptr,
                     const MoveTiming& timing = {});

    // The game's one instance; Shutdown ends its workers (the service registry's teardown). The kept lines
    // outlive it: a board rebuilt in the same process, as the tools do for every run, is asked on again.
    static IHintSearch& Shared();
    static void Shutdown();
    // The lines of the last hints and the boards they answered, kept for every search in the process, are
    // dropped: for tests that must not see another's.
    static void ForgetKeptLines();

private:
    struct Job;
    void Reap(bool wait);

    std::shared_ptr<Job> current_;
    std::vector<std::shared_ptr<Job>> dropped_;  // cancelled, their threads not yet joined
};

}  // namespace Tallowick
