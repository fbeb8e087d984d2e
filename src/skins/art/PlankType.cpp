// Names of the plank shapes.
#include "skins/art/PlankType.h"

namespace Tallowick {

namespace {

// Converts between a plank shape's enum value, its member name and its stored number by scanning
// one compile-time table from the front. The table needs no setup before a lookup, and a failed
// lookup shows in the return value: an empty view, false or nullopt. AllPlankTypes copies the
// table's type column into its own array on first use.
struct Entry {
    PlankType type;
    std::string_view name;
};

// Row order is the order AllPlankTypes hands out, so a new row goes in by value. PLANK_TYPE_COUNT
// must grow with it: a surplus row fails to compile, while a missing one leaves a row of type 0
// with an empty name.
constexpr std::array<Entry, PLANK_TYPE_COUNT> ENTRIES{{
    {PlankType::Normal_size_1, "Normal_size_1"},
    {PlankType::Normal_size_2, "Normal_size_2"},
    {PlankType::Normal_size_3, "Normal_size_3"},
    {PlankType::Normal_size_4, "Normal_size_4"},
    {PlankType::Normal_size_5, "Normal_size_5"},
    {PlankType::Normal_size_6, "Normal_size_6"},
    {PlankType::Custom_size_C, "Custom_size_C"},
    {PlankType::Custom_size_Circle, "Custom_size_Circle"},
    {PlankType::Custom_size_Donut, "Custom_size_Donut"},
    {PlankType::Custom_shape_Dot, "Custom_shape_Dot"},
    {PlankType::Custom_shape_Plus, "Custom_shape_Plus"},
    {PlankType::Custom_shape_L, "Custom_shape_L"},
    {PlankType::Custom_shape_Rect, "Custom_shape_Rect"},
    {PlankType::Custom_shape_Rhombus, "Custom_shape_Rhombus"},
    {PlankType::Custom_shape_U, "Custom_shape_U"},
    {PlankType::Custom_shape_Square_big, "Custom_shape_Square_big"},
    {PlankType::Custom_shape_Square_small, "Custom_shape_Square_small"},
    {PlankType::Custom_shape_Triangle, "Custom_shape_Triangle"},
    {PlankType::Custom_shape_E, "Custom_shape_E"},
    {PlankType::Custom_shape_Star, "Custom_shape_Star"},
}};

}  // namespace

const std::array<PlankType, PLANK_TYPE_COUNT>& AllPlankTypes() {
    static const std::array<PlankType, PLANK_TYPE_COUNT> all = [] {
        std::array<PlankType, PLANK_TYPE_COUNT> a{};
        for (size_t i = 0; i < ENTRIES.size(); ++i)
            a[i] = ENTRIES[i].type;
        return a;
    }();
    return all;
}

std::string_view ToString(PlankType type) {
    for (const Entry& e : ENTRIES)
        if (e.type == type) return e.name;
    return {};
}

bool TryParse(std::string_view name, PlankType& out) {
    for (const Entry& e : ENTRIES) {
        if (e.name == name) {
            // Written only on a match, so a failed parse leaves the caller's value as it was.
            out = e.type;
            return true;
        }
    }
    return false;
}

// Goes through the table instead of casting, so 8 gives nullopt and not an enum value without a
// member.
std::optional<PlankType> PlankTypeFromInt(int value) {
    for (const Entry& e : ENTRIES)
        if (static_cast<int>(e.type) == value) return e.type;
    return std::nullopt;
}

}  // namespace Tallowick
