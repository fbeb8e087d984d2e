// An optional override of a setting: when enabled, newValue replaces the default. One concrete toggle per
// element type so that settings records can name them.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>

#include "framework/audio/AudioClip.h"
#include "framework/utils/JsonRead.h"
#include "platform/core/Template.h"

namespace Tallowick {

template <class T>
struct ToggleType {
    bool enabled = false;
    T newValue{};

    ToggleType() = default;
    ToggleType(bool on, T value) : enabled(on), newValue(std::move(value)) {}

    T Handle(T value) const { return enabled ? newValue : std::move(value); }

    bool operator==(const ToggleType&) const = default;
};

struct BoolToggle : ToggleType<bool> {
    using ToggleType::ToggleType;
};
struct FloatToggle : ToggleType<float> {
    using ToggleType::ToggleType;
};
struct IntToggle : ToggleType<int32_t> {
    using ToggleType::ToggleType;
};
struct LongToggle : ToggleType<int64_t> {
    using ToggleType::ToggleType;
};
struct StringToggle : ToggleType<std::string> {
    using ToggleType::ToggleType;
};
struct DoubleToggle : ToggleType<double> {
    using ToggleType::ToggleType;
};
// Has no JSON form: templates are built in code, not read from content.
struct ObjectToggle : ToggleType<Platform::Template> {
    using ToggleType::ToggleType;
};
struct AudioClipToggle : ToggleType<AudioClip> {
    using ToggleType::ToggleType;
};

// {"enabled": true, "newValue": 50}; both members are required.
template <class T>
void to_json(nlohmann::json& j, const ToggleType<T>& toggle) {
    j = nlohmann::json::object();
    j["enabled"] = toggle.enabled;
    j["newValue"] = toggle.newValue;
}

template <class T>
void from_json(const nlohmann::json& j, ToggleType<T>& toggle) {
    RequireJsonObject(j);
    bool enabled = false;
    T newValue{};
    ReadJsonField(j, "enabled", enabled);
    ReadJsonField(j, "newValue", newValue);
    // Assigned only once everything parsed, so a bad entry leaves the old value intact.
    toggle.enabled = enabled;
    toggle.newValue = std::move(newValue);
}

}  // namespace Tallowick
