// A board of its own: its own physics world and pieces, carried on from a snapshot, moved by the live
// board's rules (the move test, the pins, the alignment turn, the catcher). Nothing in it is shared, so
// several may run at once, one per thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "boardsim/BoardSnapshot.h"

namespace Platform {
class SimWorld;
}

namespace Tallowick {

class BoardSimulation {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit BoardSimulation(uint64_t seed = 1);
    ~BoardSimulation();
    BoardSimulation(const BoardSimulation&) = delete;
    BoardSimulation& operator=(const BoardSimulation&) = delete;

    // Sets the board to the snapshot; false for an invalid one (the board is then empty).
    bool Restore(const BoardSnapshot& snapshot);
    BoardSnapshot Snapshot() const;
    // The generator that picks a swinging plank's first push.
    void Reseed(uint64_t seed);
    // Every first push this way (1 or -1) instead of the generator's; 0 gives it back to the generator.
    void ForcePush(int sign) { forcedPush_ = sign; }
    // The next pushes take these signs (bit i set: the i-th is 1), before the forced sign or the generator.
    void ScriptPushes(uint32_t signs, int count) {
        scriptSigns_ = signs;
        scriptLeft_ = count;
    }
    // The pushes given since the restore or `ClearPushes`, in order (bit i set: the i-th was 1), the first
    // 32 of them.
    uint32_t PushSigns() const { return pushSigns_; }
    int PushesGiven() const { return std::min(pushesGiven_, 32); }
    void ClearPushes() { pushSigns_ = 0, pushesGiven_ = 0; }

    void Step(int frames = 1);
    // Steps until every plank is at rest or gone and no screw flies, at least `minFrames` and at most
    // `maxFrames` more frames; true when it settled before the bound.
    bool Settle(int minFrames, int maxFrames);
    // Steps until no plank at rest is left awake, as the physics puts them to sleep (a bounded wait); a
    // plank that swings is not waited for.
    void SleepResting();
    bool IsAtRest() const;
    bool StageComplete() const;
    int PlanksLeft() const;
    // Frames stepped since the last restore.
    int Frame() const { return frame_; }

    int HoleCount() const { return static_cast<int>(snap_.baseHoles.size()); }
    bool HoleHasScrew(int hole) const;
    Platform::Vector2 HolePosition(int hole) const;
    // Whether a tap on the free `hole` would take a selected screw now.
    bool AcceptsScrew(int hole) const;
    // (screwed base hole, free base hole) pairs the move test accepts now.
    std::vector<std::pair<int, int>> CandidateMoves() const;
    // The screw in `from` goes into `to` now, as a tap on `to` with that screw selected does; false
    // (and nothing changes) when the move test refuses.
    bool Move(int from, int to);

    // Whether the screw in `hole` can move without moving anything else: it holds no plank and touches
    // none, and every plank sleeps. Moved to a bare hole, only the screw's place changes.
    bool ScrewMovesAlone(int hole) const;
    // A free hole that takes a screw without pinning a plank: none lies there.
    bool HoleIsBare(int hole) const;
    // Whether the screw in `hole` pins no plank.
    bool ScrewPinsNothing(int hole) const;
    // The board waits as after a move that changes no piece: the screw's flight, then the rest.
    void PassMove();
    // From now until the next restore, the holes any plank comes within `reach` of: those lying near one
    // now, then those an awake plank passes on each frame. A screw put into or taken out of a hole no
    // plank came near changes nothing of how the planks move.
    void WatchHoles(float reach);
    bool HoleApproached(int hole) const {
        return hole >= 0 && hole < static_cast<int>(approached_.size()) && approached_[static_cast<std::size_t>(hole)];
    }
    // The holes approached so far marked in `out`, grown to the hole count where shorter.
    void AddApproached(std::vector<bool>& out) const {
        if (out.size() < approached_.size()) out.resize(approached_.size(), false);
        for (std::size_t h = 0; h < approached_.size(); ++h)
            if (approached_[h]) out[h] = true;
    }

    // What tells two boards apart: screwed holes, then each remaining plank and its quantised pose.
    std::vector<int> Key() const;
    // The same of a snapshot.
    static std::vector<int> KeyOf(const BoardSnapshot& board);

private:
    struct Hole {
        Platform::Vector2 at;
        float z = 0;
        int plank = -1;  // -1: a base hole
        int index = 0;
    };
    struct Plank {
        int body = -1;
        std::vector<int> pins;  // per hole: the pin holding it, or -1
    };

    bool FindMove(int to, std::vector<Hole>& holes) const;
    int Occupied(int plank) const;
    void OnUnscrewed(int plank);
    void Align(int plank, int hole, Platform::Vector2 desired);
    Platform::Vector2 HoleWorld(int plank, int hole) const;
    int ScrewIn(int baseHole) const;
    void Catch();
    void MarkApproached(bool awakeOnly);

    BoardSnapshot snap_;  // layout, base holes and screws kept current; plank poses live in the world
    std::unique_ptr<Platform::SimWorld> world_;
    std::vector<Plank> planks_;      // by layout index
    std::vector<bool> onBoard_;
    std::vector<int> screwBodies_;   // by screw
    struct Push {
        int plank;
        int wait;
    };
    std::vector<Push> pushes_;
    uint64_t rng_ = 1;
    int forcedPush_ = 0;
    uint32_t scriptSigns_ = 0, pushSigns_ = 0;
    int scriptLeft_ = 0, pushesGiven_ = 0;
    int frame_ = 0;
    int restFrames_ = 0;
    int flightFrames_ = 0;
    float watchReach_ = 0;  // 0: no holes watched
    std::vector<bool> approached_;
};

}  // namespace Tallowick
