/*
 * Inspects stages and returns readable messages, with an empty list meaning that nothing was
 * found. Each stage first gets a purely geometric pass over its planks, then a simulated one in
 * which a freshly built BoardSim runs without a move being made. Level 1 stage 1 also gets a
 * second board of its own, because the tutorial's move has to be among the candidate moves once
 * that board has settled. LevelProblems drives both checks and joins their messages in stage
 * order; no state is kept between calls.
 */
#include "tools/solver/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/level/LevelDatabase.h"
#include "leveldata/StageData.h"
#include "tools/solver/BoardSim.h"
#include "tools/solver/PlankPlacement.h"

namespace Tallowick {

namespace {

std::string PlankName(const StageData& stage, int index) {
    return fmt::format("plank {} (planksData[{}], {})", index + 1, index,
                       ToString(stage.planksData[static_cast<std::size_t>(index)].plankType));
}

// Rounds to the nearest whole step instead of truncating, so a quotient that floating point leaves
// just under a whole number does not lose a frame.
int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds / BoardSim::FRAME));
}

}  // namespace

std::vector<std::string> LayoutCheck::StageProblems(const StageData& stage, int level, int stageNumber,
                                                    uint64_t seed) {
    std::vector<std::string> out;
    const std::string where = fmt::format("level {} stage {}", level, stageNumber);
    const auto& planks = stage.planksData;
    for (std::size_t i = 0; i < planks.size(); ++i) {
        for (const Platform::Vector3& h : planks[i].screwsPositions)
            if (!Placement::HoleOnPlank(planks[i], {h.x, h.y}))
                out.push_back(fmt::format("{}: {} has a hole at [{}, {}] outside the plank", where,
                                          PlankName(stage, static_cast<int>(i)), h.x, h.y));
        // Starting at i + 1 reports each pair once and never compares a plank with itself. Planks
        // on different layers may lie over each other, so the layer is compared first.
        for (std::size_t j = i + 1; j < planks.size(); ++j)
            if (planks[i].plankLayer == planks[j].plankLayer && Placement::Overlap(planks[i], planks[j]))
                out.push_back(fmt::format("{}: {} and {} overlap on layer {}", where,
                                          PlankName(stage, static_cast<int>(i)),
                                          PlankName(stage, static_cast<int>(j)), planks[i].plankLayer));
    }
    BoardSim board;
    // The geometric messages gathered so far are returned along with this one, since they may
    // explain why the build failed.
    if (!board.Build(stage, seed)) {
        out.push_back(where + ": the stage could not be built");
        return out;
    }
    board.Frames(Frames(FALL_WATCH));
    for (int i : board.PlanksOffBoard())
        out.push_back(fmt::format("{}: {} falls at the start before any move (is a hole off its base hole?)",
                                  where, PlankName(stage, i)));
    return out;
}

std::vector<std::string> LayoutCheck::TutorialProblems(const StageData& stage, uint64_t seed) {
    const auto& holes = stage.holePositions;
    const auto screwed =
        std::find_if(holes.begin(), holes.end(), [](const HoleData& h) { return h.hasScrew; });
    const auto free = std::find_if(holes.begin(), holes.end(), [](const HoleData& h) { return !h.hasScrew; });
    const std::string where = "level 1 stage 1 (the first-level tutorial)";
    if (screwed == holes.end() || free == holes.end())
        return {where + ": needs a base hole with a screw and a free one"};
    // The positions in holePositions serve as hole numbers here, to match the {from, to} pairs
    // that CandidateMoves returns.
    const int from = static_cast<int>(screwed - holes.begin()), to = static_cast<int>(free - holes.begin());
    BoardSim board;
    if (!board.Build(stage, seed)) return {where + ": the stage could not be built"};
    board.Settle(Frames(0.5f), Frames(FALL_WATCH));
    const auto moves = board.CandidateMoves();
    if (std::find(moves.begin(), moves.end(), std::pair{from, to}) != moves.end()) return {};
    return {
        fmt::format("{}: the first screw (hole {}) cannot move into the first free hole (hole {}) at the "
                    "start, where the tutorial points",
                    where, from, to)};
}

// `index` counts from 0 while the messages count from 1, hence the + 1 on level and stage. An
// index without a level gives an empty list, just like a level without problems.
std::vector<std::string> LayoutCheck::LevelProblems(const LevelDatabase& db, int index, uint64_t seed) {
    std::vector<std::string> out;
    const LevelData* level = db.GetLevel(index);
    if (!level) return out;
    for (int s = 0; s < level->StagesCount(); ++s) {
        const StageData& stage = level->Stages()[static_cast<std::size_t>(s)];
        for (std::string& p : StageProblems(stage, index + 1, s + 1, seed))
            out.push_back(std::move(p));
        if (index == 0 && s == 0)
            for (std::string& p : TutorialProblems(stage, seed))
                out.push_back(std::move(p));
    }
    return out;
}

}  // namespace Tallowick
