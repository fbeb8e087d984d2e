// The game settings the board reads. Seam: the game-controller issue completes this record, reads it
// from content and makes it reachable through the game controller; the fields and defaults here stay.
#pragma once

#include "platform/core/Math.h"

namespace Tallowick {

struct GameData {
    // Share of a base hole's collider radius that a tap must fall inside.
    float holeVisibleAmountToEnableScrew = 0.9f;
    float screwMovementDuration = 0.2f;
    float unscrewAnimationSpeedMultiplier = 1.0f;
    float screwInAnimationSpeedMultiplier = 1.0f;
    float unscrewPUAnimationSpeedMultiplier = 1.0f;
    Platform::Color screwShadowColor{1, 1, 1, 1};
    Platform::Color screwHighlightColor{1.0f, 0.82f, 0.25f, 1};
    float highlightSizeMultiplier = 1.4f;
    bool highlightBreathingEffect = true;

    // The settings in use; defaults until SetCurrent.
    static const GameData& Current();
    static void SetCurrent(const GameData& data);
    static void Reset() { SetCurrent(GameData{}); }
};

}  // namespace Tallowick
