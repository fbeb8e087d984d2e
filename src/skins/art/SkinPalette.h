// The colours of a board skin: plank tints per layer (multiplied over the grey plank art) and the board's.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Tallowick {

using Platform::Color;

// The surface every piece of a skin is drawn with: grain, brushing, stripes and so on.
enum class SkinFinish { Wood, Metal, Candy, Night, Paper, Stone };

struct SkinPalette {
    std::string_view name;
    // Chosen to stay apart under the common colour-vision deficiencies.
    std::vector<Color> layerColors;
    Color boardLight;  // top of the board's gradient
    Color board;       // bottom of the board's gradient
    Color boardEdge;   // rim of the board
    Color hole;        // inside of a base hole
    Color background;  // behind the board
    Color screw;       // tint of the grey screw art
    SkinFinish finish = SkinFinish::Wood;
};

namespace SkinPalettes {

// "Classic Wood", "Candy", "Midnight", "Steel", "Paper", "Slate", in that order.
const std::vector<SkinPalette>& All();
// Exact name; nullptr when none has it.
const SkinPalette* Find(std::string_view name);

}  // namespace SkinPalettes

}  // namespace Tallowick
