// The currencies, by the numbers stored in content and saves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tallowick {

enum class CurrencyType : int32_t {
    Coins = 0,
};

constexpr std::string_view ToString(CurrencyType type) {
    return type == CurrencyType::Coins ? "Coins" : "";
}

constexpr std::optional<CurrencyType> CurrencyTypeFromName(std::string_view name) {
    if (name == "Coins") return CurrencyType::Coins;
    return std::nullopt;
}

}  // namespace Tallowick
