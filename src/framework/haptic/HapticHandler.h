// A vibration a game object holds: a fixed one, or with a minimum gap between plays and an intensity that
// climbs while plays come in quick succession.
#pragma once

#include <limits>

#include "framework/utils/DuoFloat.h"

namespace Tallowick {

class HapticHandler {
public:
    float duration = 0.1f;
    float intensity = 0.5f;
    bool advancedSettings = false;
    float minDelay = 0;
    bool dynamicIntensity = false;
    DuoFloat intensityRange{0.2f, 1.0f};
    int intensitySteps = 10;
    float intensityResetTime = 1;

    // now: seconds since the scene was loaded.
    void Play(float now);
    int currentStep() const { return currentIntensityStep_; }

private:
    float lastPlayedTime_ = std::numeric_limits<float>::lowest();
    int currentIntensityStep_ = 0;
    float lastIntensityStepTime_ = 0;
};

}  // namespace Tallowick
