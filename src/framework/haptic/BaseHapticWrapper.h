// The device side of vibration. The conversions to motor segments (milliseconds and 1..255 amplitudes)
// are shared by every backend.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/haptic/HapticData.h"

namespace Tallowick {

struct MotorPattern {
    std::vector<int64_t> timings;   // milliseconds, alternating pauses and vibrations as built
    std::vector<int32_t> amplitudes;  // 0 for a pause, 1..255 for a vibration
    bool operator==(const MotorPattern&) const = default;
};

class BaseHapticWrapper {
public:
    virtual ~BaseHapticWrapper() = default;
    virtual void Init() {}
    virtual void Play(float duration, float intensity) = 0;
    virtual void Play(const std::string& patternID) = 0;
    virtual void RegisterPattern(const HapticPattern& pattern);

    void SetVerbose(bool on) { verbose_ = on; }
    void Log(const std::string& message) const;
    // Runs the action; a failure is logged and goes no further.
    void Try(const std::function<void()>& action, const std::string& errorMessage) const;

    static int32_t Amplitude(float intensity);
    static int64_t Milliseconds(float seconds);
    static MotorPattern Convert(const HapticPattern& pattern);

protected:
    const MotorPattern* Find(const std::string& patternID) const;
    std::map<int32_t, MotorPattern> registeredPatterns_;  // by name hash of the id
    bool verbose_ = false;
};

// Remembers every call (tests, and machines with nothing to vibrate that still want to see the calls).
class RecordingHapticWrapper : public BaseHapticWrapper {
public:
    struct Call {
        std::vector<int64_t> timings;
        std::vector<int32_t> amplitudes;
        std::string patternID;  // empty for a one-shot
    };
    void Play(float duration, float intensity) override;
    void Play(const std::string& patternID) override;
    std::vector<Call> calls;
};

}  // namespace Tallowick
