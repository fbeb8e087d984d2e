// Vibration descriptions: a one-shot (duration, intensity) and a named pattern of timed events.
#pragma once

#include <string>
#include <vector>

namespace Tallowick {

struct HapticData {
    float Duration = 0.05f;
    float Intensity = 0;
    HapticData() = default;
    HapticData(float duration, float intensity) : Duration(duration), Intensity(intensity) {}
};

struct HapticEvent {
    float Intensity = 1;
    float Sharpness = 0;  // kept for devices that tell sharp from soft
    float StartTime = 0;
    float Duration = 0.1f;
};

struct HapticPattern {
    std::string ID;
    std::vector<HapticEvent> Pattern;
    HapticPattern() = default;
    HapticPattern(std::string id, std::vector<HapticEvent> pattern) : ID(std::move(id)), Pattern(std::move(pattern)) {}
};

}  // namespace Tallowick
