// A sound clip referred to by name; the audio service resolves the name to samples.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "framework/utils/JsonRead.h"

namespace Tallowick {

struct AudioClip {
    std::string name;

    AudioClip() = default;
    explicit AudioClip(std::string clipName) : name(std::move(clipName)) {}

    bool IsValid() const { return !name.empty(); }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const AudioClip&) const = default;
};

// Content files hold a clip as its name, or null for none.
inline void to_json(nlohmann::json& j, const AudioClip& clip) {
    j = clip.IsValid() ? nlohmann::json(clip.name) : nlohmann::json(nullptr);
}

inline void from_json(const nlohmann::json& j, AudioClip& clip) {
    if (j.is_null()) {
        clip = AudioClip();
        return;
    }
    if (!j.is_string()) ThrowJsonType(j, "a clip name (string) or null");
    clip = AudioClip(j.get<std::string>());
}

}  // namespace Tallowick
