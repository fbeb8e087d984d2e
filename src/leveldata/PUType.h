// The four power-ups, by the numbers stored in content and saves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Tallowick {

enum class PUType : int32_t {
    DestroyPlank = 0,
    AddExtraHole = 1,
    RemoveScrew = 2,
    Timer = 3,
};

inline constexpr std::array<std::pair<PUType, std::string_view>, 4> PU_TYPE_NAMES{{
    {PUType::DestroyPlank, "DestroyPlank"},
    {PUType::AddExtraHole, "AddExtraHole"},
    {PUType::RemoveScrew, "RemoveScrew"},
    {PUType::Timer, "Timer"},
}};

// "" for a number that is no member.
constexpr std::string_view ToString(PUType type) {
    for (auto& [t, name] : PU_TYPE_NAMES)
        if (t == type) return name;
    return "";
}

// Exact, case-sensitive member name.
constexpr bool TryParse(std::string_view name, PUType& out) {
    for (auto& [t, n] : PU_TYPE_NAMES)
        if (n == name) {
            out = t;
            return true;
        }
    return false;
}

constexpr std::optional<PUType> PUTypeFromInt(int value) {
    if (value < 0 || value > 3) return std::nullopt;
    return static_cast<PUType>(value);
}

}  // namespace Tallowick
