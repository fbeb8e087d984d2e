// A stand-in for the board search while it is being written: the first move the board's own move rule
// allows, answered after an optional delay on a worker thread. NoWayOut only when no move is left at all.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "board/BaseHoleBehavior.h"
#include "board/MoveRule.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "boardsim/HintSearch.h"

namespace Tallowick {

// Start does all the board reading itself on the caller's thread and stores the answer before the
// worker exists, so the worker only waits out the delay and raises ready_; it never touches the
// board. Poll gives the answer out once and then reads as idle. Start begins with Cancel, so at
// most one worker lives at a time. searching_ and answer_ have no lock, so Start, Poll and Cancel
// belong on one thread.
class HintStandIn final : public IHintSearch {
public:
    explicit HintStandIn(double workerDelaySeconds = 0) : delay_(workerDelaySeconds) {}
    // A std::thread destroyed while still joinable ends the process, so the worker is joined here.
    ~HintStandIn() override { Cancel(); }

    bool Start(const StageLoader& board, const StageData& /*stage*/, double /*budgetSeconds*/) override {
        Cancel();
        if (!board.StageLoaded()) return false;
        answer_ = FirstMove(board);
        ready_ = false;
        searching_ = true;
        stop_ = false;
        worker_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // The predicate covers a stop set before the wait begins as well as a spurious
            // wake-up.
            wake_.wait_for(lock, std::chrono::duration<double>(delay_), [this] { return stop_; });
            ready_ = true;
        });
        return true;
    }

    std::optional<Hint> Poll() override {
        if (!searching_ || !ready_) return std::nullopt;
        // ready_ is the worker's last step, so this join hardly waits.
        Join();
        searching_ = false;
        return answer_;
    }

    void Cancel() override {
        {
            // Set under the mutex so the stop cannot slip in between the worker's check and its
            // sleep. The lock is gone before Join, because the worker needs it to wake.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        Join();
        searching_ = false;
    }

    bool Searching() const override { return searching_; }

private:
    static Hint FirstMove(const StageLoader& board) {
        Hint hint;
        const auto& holes = board.BaseHoles();
        std::vector<IClickableObject*> pieces;
        std::vector<HoleBehavior*> scratch;
        int to = -1;
        for (int i = 0; i < static_cast<int>(holes.size()) && to < 0; ++i)
            if (holes[i] && MoveRule::AcceptsScrew(*holes[i], pieces, scratch)) to = i;
        int from = -1;
        for (ScrewBehavior* screw : board.Screws()) {
            if (!screw || screw->IsFlying()) continue;
            for (HoleBehavior* h : screw->ConnectedHoles())
                for (int i = 0; i < static_cast<int>(holes.size()) && from < 0; ++i)
                    if (h && h == holes[i]) from = i;
            if (from >= 0) break;
        }
        hint.kind = to >= 0 && from >= 0 ? Hint::Kind::Move : Hint::Kind::NoWayOut;
        hint.fromHole = hint.kind == Hint::Kind::Move ? from : -1;
        hint.toHole = hint.kind == Hint::Kind::Move ? to : -1;
        return hint;
    }

    void Join() {
        if (worker_.joinable()) worker_.join();
    }

    double delay_;
    Hint answer_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> ready_{false};
    bool searching_ = false;
};

}  // namespace Tallowick
