// Mistakes in a level that a search for its solution would not show, each named by level, stage and plank:
// a plank that falls before any move, planks of one layer lying over each other, a plank hole off its
// plank, and a first level the first-level tutorial cannot play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tallowick {

class LevelDatabase;
struct StageData;

namespace LayoutCheck {

// How long a stage is left alone to see whether a plank falls (seconds).
inline constexpr float FALL_WATCH = 4.0f;

// `level` and `stage`: the displayed numbers (from 1), for the messages.
std::vector<std::string> StageProblems(const StageData& stage, int level, int stageNumber, uint64_t seed);
// The first-level tutorial lifts the stage's first screw and points at its first free base hole: that
// hole must take the screw at the start.
std::vector<std::string> TutorialProblems(const StageData& firstStage, uint64_t seed);
// Every stage of the level at `index`, and the tutorial's for the first level.
std::vector<std::string> LevelProblems(const LevelDatabase& db, int index, uint64_t seed);

}  // namespace LayoutCheck

}  // namespace Tallowick
