// Mending a shipped set without laying it again: boards that repeat an earlier one get a new board from the
// plan of their level, and everything else stays as it was authored.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LevelGenerator.h"

namespace Tallowick::LevelGen {

// The boards (LayoutKey) of the first `levels` levels of a level file; all of them when `levels` < 0.
bool BoardsOfFile(const std::string& path, int levels, std::set<std::string>& out, std::string& error);

struct RepairRequest {
    std::string file;
    int setSize = 0;  // the plan the new boards follow: PlanLevelSet(setSize, seed)
    uint64_t seed = 1;
    std::set<int> levels;  // displayed levels to mend and write; empty: all
    int attempts = 12;
};

struct RepairResult {
    Json levels;  // the file's root with the levels asked for
    int replaced = 0;
    int left = 0;  // repeats for which no new board was found
};

// `progress` gets the root after every level that changed, so that a long run that is stopped keeps its work.
std::optional<RepairResult> ReplaceRepeatedBoards(const RepairRequest& request, const Validator& validator,
                                                  const std::function<void(const Json&)>& progress,
                                                  std::string& error);

// A level's comment "Level N: ..." as the comment of level `number`; other comments stay as they are.
void RenumberLevelComment(Json& level, int number);

// How hard a level feels: its hardest stage, plus a little for every other stage it makes the player clear.
double LevelScore(const std::vector<double>& stageDifficulties);

struct LevelRank {
    int stages = 1;
    double score = 0;
    bool measured = true;  // false: a stage's search ran out of bounds, the score says nothing
};
// The order that makes difficulty rise through a set: new position -> index into `levels`. The first
// `fixed` levels stay where they are, and so does a level that could not be measured; up to position
// `singleStageUntil` (displayed numbers) only one-stage levels are taken while there are any, so a new player
// meets a second stage a little later. Equal scores keep their order.
std::vector<int> DifficultyOrder(const std::vector<LevelRank>& levels, int fixed, int singleStageUntil);

struct ReorderRequest {
    std::string file;
    std::string replaysDir;  // the levels' solution scripts move with them; empty: no scripts
    int fixed = 1;
    int singleStageUntil = 4;
    int jobs = 1;
    int maxStates = 6000;  // the solver's bounds per stage when measuring
    double maxSeconds = 40;
};
struct ReorderResult {
    Json levels;            // the file's root, levels in the new order
    std::vector<int> from;  // new position -> old displayed number
    std::vector<double> score;
    std::vector<std::pair<int, std::string>> scripts;  // new number -> script text, renumbered
};
// Measures every stage with the solver and orders the levels by LevelScore. First-completion rewards stay
// at their positions (they are a schedule, not part of a board); own timers go with their stages.
std::optional<ReorderResult> ReorderByDifficulty(const ReorderRequest& request, std::string& error);

}  // namespace Tallowick::LevelGen
