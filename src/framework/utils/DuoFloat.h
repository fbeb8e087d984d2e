// A pair of floats used as a range, e.g. the span of an intensity.
#pragma once

#include <nlohmann/json.hpp>

#include "framework/utils/JsonRead.h"
#include "platform/core/Math.h"

namespace Tallowick {

struct DuoFloat {
    float firstValue = 0;
    float secondValue = 0;

    constexpr DuoFloat() = default;
    constexpr DuoFloat(float first, float second) : firstValue(first), secondValue(second) {}
    constexpr explicit DuoFloat(float value) : firstValue(value), secondValue(value) {}

    // t is clamped to [0, 1].
    float Lerp(float t) const { return firstValue + (secondValue - firstValue) * Platform::Clamp01(t); }

    constexpr bool operator==(const DuoFloat&) const = default;
};

inline void to_json(nlohmann::json& j, const DuoFloat& d) {
    j = nlohmann::json{{"firstValue", d.firstValue}, {"secondValue", d.secondValue}};
}

inline void from_json(const nlohmann::json& j, DuoFloat& d) {
    RequireJsonObject(j);
    DuoFloat read;
    ReadJsonField(j, "firstValue", read.firstValue);
    ReadJsonField(j, "secondValue", read.secondValue);
    d = read;
}

}  // namespace Tallowick
