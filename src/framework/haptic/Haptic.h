// Vibration: a saved on/off switch ("haptic", off on a first run), preset strengths and a light pattern,
// and playback through the device's wrapper (none on a desktop without a rumble controller).
#pragma once

#include <memory>
#include <string>

#include "framework/haptic/BaseHapticWrapper.h"
#include "framework/haptic/HapticData.h"
#include "framework/utils/Callbacks.h"

namespace Tallowick {

class Haptic {
public:
    static inline const HapticData HAPTIC_LIGHT{0.05f, 0.0f};
    static inline const HapticData HAPTIC_MEDIUM{0.08f, 0.4f};
    static inline const HapticData HAPTIC_HARD{0.12f, 0.6f};
    static const HapticPattern& PATTERN_LIGHT();

    static void Init();
    static bool IsActive();
    static void SetActive(bool active);
    static bool IsInitialized();
    static bool VerboseLogging();
    static void EnableVerboseLogging();

    static void Play(const HapticData& data);
    static void Play(float duration, float intensity);
    static void Play(const HapticPattern& pattern);
    static void Play(const std::string& patternID);
    static void RegisterPattern(const HapticPattern& pattern);

    static MulticastCallback<bool>& StateChanged();

    // The backend used from the next Init on; by default the device's, when it has one.
    static void SetWrapper(std::unique_ptr<BaseHapticWrapper> wrapper);
    static BaseHapticWrapper* Wrapper();
    static void Reset();
};

}  // namespace Tallowick
