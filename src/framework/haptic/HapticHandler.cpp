/*
 * Decides whether a play request passes the minimum gap and how strong it is, then hands it to
 * Haptic.
 */
#include "framework/haptic/HapticHandler.h"

#include <algorithm>

#include "framework/haptic/Haptic.h"

namespace Tallowick {

void HapticHandler::Play(float now) {
    if (!advancedSettings) {
        Haptic::Play(duration, intensity);
        return;
    }
    if (now < lastPlayedTime_ + minDelay) return;
    lastPlayedTime_ = now;
    if (!dynamicIntensity) {
        Haptic::Play(duration, intensity);
        return;
    }
    currentIntensityStep_ += 1;
    // Despite its name, this field holds the deadline for continuing the climb. With 10 steps and
    // a reset time of 1, a play at 5 s on step 0 sets it to 6; one at 5.5 s reaches step 1, so t
    // is 0.1, while one at 6.6 s would start again at 0.
    if (now > lastIntensityStepTime_) currentIntensityStep_ = 0;
    lastIntensityStepTime_ = now + intensityResetTime;
    // No steps configured plays the top of the range rather than dividing by zero.
    const int steps = std::max(1, intensitySteps);
    currentIntensityStep_ = std::min(currentIntensityStep_, steps);
    const float t = intensitySteps > 0 ? static_cast<float>(currentIntensityStep_) / static_cast<float>(steps) : 1.0f;
    Haptic::Play(duration, intensityRange.Lerp(t));
}

}  // namespace Tallowick
