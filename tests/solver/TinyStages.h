// Stages built in code, small enough to know their answers: shared by the solver's and the hint's tests.
#pragma once

#include <vector>

#include "leveldata/StageData.h"

namespace Tallowick::TinyStages {

inline PlankLevelData Bar(Platform::Vector3 at, float angle, std::vector<Platform::Vector3> holes) {
    PlankLevelData p;
    p.plankType = PlankType::Normal_size_2;
    p.position = at;
    p.rotation = {0, 0, angle};
    p.screwsPositions = std::move(holes);
    return p;
}

// A bar hanging from the screw in hole 1; moving that screw to hole 0 lets it fall.
inline StageData OneMove() {
    StageData s;
    s.holePositions = {{{0, 1.5f, 0}, false}, {{0, -0.5f, 0}, true}};
    s.planksData = {Bar({0, -1.5f, 0}, 90, {{1, 0, 0}, {-1, 0, 0}})};
    return s;
}

// A bar held by two screws; the only free hole lies under the bar where it has no hole of its own.
inline StageData NoMove() {
    StageData s;
    s.holePositions = {{{-1, 0, 0}, true}, {{1, 0, 0}, true}, {{0, 0, 0}, false}};
    s.planksData = {Bar({0, 0, 0}, 0, {{-1, 0, 0}, {1, 0, 0}})};
    return s;
}

// A bar held by the screws in holes 0 and 1, with bare holes 2 and 3 above it: either screw moved away
// leaves it swinging on the other, and the other moved too lets it fall.
inline StageData TwoScrews() {
    StageData s;
    s.holePositions = {{{-1, 0, 0}, true}, {{1, 0, 0}, true}, {{-3, 3, 0}, false}, {{3, 3, 0}, false}};
    s.planksData = {Bar({0, 0, 0}, 0, {{-1, 0, 0}, {1, 0, 0}})};
    return s;
}

}  // namespace Tallowick::TinyStages
