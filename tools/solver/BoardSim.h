// One stage on a headless board, built fresh for every run so that the same taps at the same frames always
// give the same board: the solver's way of reaching a state, since a physics world cannot be copied.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace Tallowick {

class StageLoader;
struct StageData;

// What a board looks like between moves, reduced to what tells two boards apart.
struct BoardState {
    std::vector<int> key;  // screwed holes, then each remaining plank's index and quantised pose
    int planksLeft = 0;
    uint64_t Hash() const;
    bool operator==(const BoardState&) const = default;
};

class BoardSim {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    BoardSim();
    ~BoardSim();
    BoardSim(const BoardSim&) = delete;
    BoardSim& operator=(const BoardSim&) = delete;

    // Takes down what was there and builds the stage with the shared random generator seeded. False when
    // a piece could not be built.
    bool Build(const StageData& stage, uint64_t seed);
    void TearDown();

    // One tap at a board position through the player's input path, then one frame.
    void Tap(Platform::Vector2 world);
    void Frames(int n);
    // Frames since the build.
    int Frame() const { return frame_; }

    // Steps until every plank is at rest or gone and no screw flies, at least `minFrames` and at most
    // `maxFrames` more frames; true when it settled before the bound.
    bool Settle(int minFrames, int maxFrames);
    // Steps until no plank at rest is left awake, by the simulation's measure (a bounded wait).
    void SleepResting();
    bool IsAtRest() const;
    bool StageComplete() const;
    int PlanksLeft() const;
    // The planks no longer on the board, by their index in the stage data as given to Build.
    std::vector<int> PlanksOffBoard() const;
    BoardState State() const;

    // The moves the game's own test accepts now: (screwed base hole, free base hole) by build index.
    std::vector<std::pair<int, int>> CandidateMoves() const;
    bool HoleHasScrew(int hole) const;
    Platform::Vector2 HolePosition(int hole) const;
    int HoleCount() const;
    const StageLoader* Loader() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int frame_ = 0;
    int restFrames_ = 0;
};

}  // namespace Tallowick
