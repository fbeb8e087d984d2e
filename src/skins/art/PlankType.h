// The plank shapes a level can name; the numbers are the ones stored in level files.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Tallowick {

enum class PlankType : int {
    Normal_size_1 = 1,
    Normal_size_2 = 2,
    Normal_size_3 = 3,
    Normal_size_4 = 4,
    Normal_size_5 = 5,
    Normal_size_6 = 6,
    Custom_size_C = 10,
    Custom_size_Circle = 11,
    Custom_size_Donut = 12,
    Custom_shape_Dot = 13,
    Custom_shape_Plus = 14,
    Custom_shape_L = 15,
    Custom_shape_Rect = 16,
    Custom_shape_Rhombus = 17,
    Custom_shape_U = 18,
    Custom_shape_Square_big = 19,
    Custom_shape_Square_small = 20,
    Custom_shape_Triangle = 21,
    Custom_shape_E = 22,
    Custom_shape_Star = 23,
};

inline constexpr int PLANK_TYPE_COUNT = 20;

// Every member in value order.
const std::array<PlankType, PLANK_TYPE_COUNT>& AllPlankTypes();

// The member name, e.g. "Normal_size_3"; "" for a number that is no member.
std::string_view ToString(PlankType type);

// Exact, case-sensitive member name.
bool TryParse(std::string_view name, PlankType& out);

// The member with that number, if there is one (7 to 9 are gaps).
std::optional<PlankType> PlankTypeFromInt(int value);

}  // namespace Tallowick
