// The catalogue of designed layouts: each pattern lays out a symmetric board from a few parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BoardSketch.h"

namespace Tallowick::LevelGen {

// What a pattern is asked for. Patterns clamp the numbers to what they can lay out.
struct PatternParams {
    int count = 2;                  // the pattern's own unit: rungs, bars, rows, shapes ...
    int layers = 2;                 // how many layers the planks are spread over
    int spacing = 2;                // distance between rungs/rows where the pattern has a choice
    std::vector<PlankType> shapes;  // shapes the pattern may use for its pieces; empty: its own choice
};

struct Pattern {
    std::string name;
    std::string summary;
    // Lays the planks; `pick` draws the pattern's free choices (shape from the mix, variant).
    std::function<void(BoardSketch&, const PatternParams&, const std::function<uint64_t()>& pick)> lay;
};

const std::vector<Pattern>& Catalogue();
const Pattern* FindPattern(const std::string& name);

// The shape mixes by name ("bars", "round", "angular", "letters", "all") or a comma list of plank types.
bool ParseShapes(const std::string& text, std::vector<PlankType>& out, std::string& error);

}  // namespace Tallowick::LevelGen
