// The game settings: tutorial and endless play, countdown, coin rewards, screw looks and timings.
// Read from content/game.json; every field missing there keeps its default below.
#pragma once

#include <string>

#include "framework/utils/ToggleType.h"
#include "platform/core/Math.h"

namespace Tallowick {

class JsonNode;

struct GameData {
    static constexpr const char* FILE_NAME = "game.json";

    bool showTutorial = true;
    // Past the last authored level, keep going with random ones instead of returning to the menu.
    bool infiniteLevels = false;
    // Timed play on or off, and the default seconds per stage.
    FloatToggle gameplayTimer{false, 120.0f};
    int coinsRewardPerLevel = 50;
    // Share of the reward paid when a completed level is completed again; 0 when off.
    IntToggle replayingLevelRewardPercent{true, 20};
    int replayStageCost = 0;
    // Seconds a revive grants after the time ran out.
    float additionalTimerTimeOnFail = 30.0f;

    // Share of a base hole's collider radius that a tap must fall inside.
    float holeVisibleAmountToEnableScrew = 0.9f;
    float screwMovementDuration = 0.2f;
    float unscrewAnimationSpeedMultiplier = 1.0f;
    float screwInAnimationSpeedMultiplier = 1.0f;
    float unscrewPUAnimationSpeedMultiplier = 1.0f;
    Platform::Color screwShadowColor{0, 0, 0, 1};
    Platform::Color screwHighlightColor{0, 1, 0, 1};
    float highlightSizeMultiplier = 1.4f;
    bool highlightBreathingEffect = false;

    bool ShowTutorial() const { return showTutorial; }
    bool InfiniteLevels() const { return infiniteLevels; }
    bool GameplayTimerEnabled() const { return gameplayTimer.enabled; }
    float GameplayTimerValue() const { return gameplayTimer.newValue; }
    int CoinsRewardPerLevel() const { return coinsRewardPerLevel; }
    const IntToggle& ReplayingLevelRewardPercent() const { return replayingLevelRewardPercent; }
    int ReplayStageCost() const { return replayStageCost; }
    float AdditionalTimerTimeOnFail() const { return additionalTimerTimeOnFail; }
    float HoleVisibleAmountToEnableScrew() const { return holeVisibleAmountToEnableScrew; }
    float ScrewMovementDuration() const { return screwMovementDuration; }
    float UnscrewAnimationSpeedMultiplier() const { return unscrewAnimationSpeedMultiplier; }
    float ScrewInAnimationSpeedMultiplier() const { return screwInAnimationSpeedMultiplier; }
    float UnscrewPUAnimationSpeedMultiplier() const { return unscrewPUAnimationSpeedMultiplier; }
    const Platform::Color& ScrewShadowColor() const { return screwShadowColor; }
    const Platform::Color& ScrewHighlightColor() const { return screwHighlightColor; }
    float HighlightSizeMultiplier() const { return highlightSizeMultiplier; }
    bool HighlightBreathingEffect() const { return highlightBreathingEffect; }

    // The settings in use; defaults until SetCurrent.
    static const GameData& Current();
    static void SetCurrent(const GameData& data);
    static void Reset() { SetCurrent(GameData{}); }

    // Reads and checks every field; throws ContentError naming the file and the field.
    static GameData FromJson(const JsonNode& root);
    // Reads the file into `out`. On failure logs the one message, leaves `out` alone and returns false.
    static bool LoadFile(const std::string& fileName, GameData& out, std::string* error = nullptr);
    // LoadFile into the settings in use.
    static bool LoadCurrent(const std::string& fileName = FILE_NAME);
};

}  // namespace Tallowick
