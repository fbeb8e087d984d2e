// The game settings in use, and reading them from content.
#include "leveldata/GameData.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "framework/content/Content.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {

// Holds the one settings object of the process and turns a JSON root into a checked GameData.
// FromJson starts from a default object and overwrites what the file names, passing numbers
// through the range helpers; a bad value throws out of it, so a half-read object never reaches a
// caller. LoadFile turns that throw into a logged message and false, and LoadCurrent runs LoadFile
// straight into the shared object. That object is a function-local static, built on first use, so
// it does not depend on the start-up order of other statics.
GameData& Data() {
    static GameData data;
    return data;
}

// A field read in FromJson must be listed here too, or a file that uses it is refused. "comment"
// is accepted and never read, which leaves room for notes in the file.
constexpr std::string_view FIELDS[] = {
    "showTutorial",
    "infiniteLevels",
    "gameplayTimer",
    "coinsRewardPerLevel",
    "replayingLevelRewardPercent",
    "replayStageCost",
    "additionalTimerTimeOnFail",
    "holeVisibleAmountToEnableScrew",
    "screwMovementDuration",
    "unscrewAnimationSpeedMultiplier",
    "screwInAnimationSpeedMultiplier",
    "unscrewPUAnimationSpeedMultiplier",
    "screwShadowColor",
    "screwHighlightColor",
    "highlightSizeMultiplier",
    "highlightBreathingEffect",
    "comment",
};

// Guards the nested toggle objects, so a misspelt key is an error and not a value silently
// ignored.
void CheckKeys(const JsonNode& n, std::initializer_list<std::string_view> known) {
    if (!n.raw().is_object()) n.Fail("should be an object");
    for (auto it = n.raw().begin(); it != n.raw().end(); ++it) {
        bool ok = false;
        for (std::string_view k : known)
            ok = ok || it.key() == k;
        if (!ok) n.Fail(fmt::format("has an unknown field \"{}\"", it.key()));
    }
}

// A number within [min, max], or (min, max] where `minOpen`.
float CheckedFloat(const JsonNode& n, float min, float max, bool minOpen) {
    const double v = n.AsDouble();
    // The comparisons are negated so that NaN, which fails every comparison, is refused too. With
    // min 0, a value of 0 passes when minOpen is false and fails when it is true.
    const bool low = minOpen ? !(v > min) : !(v >= min);
    if (low || !(v <= max)) {
        if (minOpen) n.Fail(fmt::format("should be more than {} and at most {}, found {}", min, max, v));
        n.Fail(fmt::format("should be within {} and {}, found {}", min, max, v));
    }
    return static_cast<float>(v);
}

// The fallback is returned unchecked; only a value present in the file has to lie in the range.
float ReadFloat(const JsonNode& root, std::string_view key, float fallback, float min, float max,
                bool minOpen = false) {
    auto n = root.Find(key);
    return n ? CheckedFloat(*n, min, max, minOpen) : fallback;
}

int CheckedInt(const JsonNode& n, int min, int max) {
    const int v = n.AsInt();
    if (v < min || v > max) n.Fail(fmt::format("should be within {} and {}, found {}", min, max, v));
    return v;
}

int ReadInt(const JsonNode& root, std::string_view key, int fallback, int min, int max) {
    auto n = root.Find(key);
    return n ? CheckedInt(*n, min, max) : fallback;
}

// [r, g, b], [r, g, b, a] with channels 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
Platform::Color ReadColor(const JsonNode& n) {
    if (n.raw().is_string()) {
        const std::string s = n.AsString();
        // The shape is settled before any digits are parsed, because std::stoi throws its own
        // exception types, which LoadFile does not catch.
        const bool shape = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                           s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shape) n.Fail("should be \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        auto channel = [&](std::size_t i) {
            // "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 because there
            // are only seven characters.
            return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255;
        };
        return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    }
    if (!n.raw().is_array() || (n.Size() != 3 && n.Size() != 4))
        n.Fail("should be [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    // Alpha starts at 1 and keeps it when the array has three entries.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < n.Size(); ++i) {
        const double v = n[i].AsDouble();
        // Fails on the channel's own node, so the message points at that entry and not at the
        // whole colour.
        if (!(v >= 0 && v <= 1)) n[i].Fail(fmt::format("should be within 0 and 1, found {}", v));
        c[i] = static_cast<float>(v);
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

const GameData& GameData::Current() {
    return Data();
}

void GameData::SetCurrent(const GameData& data) {
    // Assigns into the same object, so references handed out by Current stay valid and show the
    // new values.
    Data() = data;
}

GameData GameData::FromJson(const JsonNode& root) {
    if (!root.raw().is_object()) root.Fail("should be an object");
    for (auto it = root.raw().begin(); it != root.raw().end(); ++it) {
        bool ok = false;
        for (std::string_view k : FIELDS)
            ok = ok || it.key() == k;
        if (!ok) root.Fail(fmt::format("has an unknown field \"{}\"", it.key()));
    }
    GameData d;
    d.showTutorial = root.Get("showTutorial", d.showTutorial);
    d.infiniteLevels = root.Get("infiniteLevels", d.infiniteLevels);
    if (auto t = root.Find("gameplayTimer")) {
        CheckKeys(*t, {"enabled", "newValue"});
        // Read before newValue because it decides the range: 0 seconds is accepted with the timer
        // off and refused with it on.
        d.gameplayTimer.enabled = (*t)["enabled"].AsBool();
        // A timed stage of no seconds would be lost the frame it starts.
        d.gameplayTimer.newValue = CheckedFloat((*t)["newValue"], 0, 86400, d.gameplayTimer.enabled);
    }
    d.coinsRewardPerLevel = ReadInt(root, "coinsRewardPerLevel", d.coinsRewardPerLevel, 0, 1000000000);
    if (auto p = root.Find("replayingLevelRewardPercent")) {
        CheckKeys(*p, {"enabled", "newValue"});
        d.replayingLevelRewardPercent.enabled = (*p)["enabled"].AsBool();
        d.replayingLevelRewardPercent.newValue = CheckedInt((*p)["newValue"], 0, 100);
    }
    d.replayStageCost = ReadInt(root, "replayStageCost", d.replayStageCost, 0, 1000000000);
    d.additionalTimerTimeOnFail =
        ReadFloat(root, "additionalTimerTimeOnFail", d.additionalTimerTimeOnFail, 0, 86400, true);
    d.holeVisibleAmountToEnableScrew =
        ReadFloat(root, "holeVisibleAmountToEnableScrew", d.holeVisibleAmountToEnableScrew, 0, 1, true);
    // Unlike the speed multipliers below, a duration of 0 is allowed.
    d.screwMovementDuration = ReadFloat(root, "screwMovementDuration", d.screwMovementDuration, 0, 60);
    // A speed of 0 would leave the animation, and the screw waiting on it, stuck.
    d.unscrewAnimationSpeedMultiplier =
        ReadFloat(root, "unscrewAnimationSpeedMultiplier", d.unscrewAnimationSpeedMultiplier, 0, 100, true);
    d.screwInAnimationSpeedMultiplier =
        ReadFloat(root, "screwInAnimationSpeedMultiplier", d.screwInAnimationSpeedMultiplier, 0, 100, true);
    d.unscrewPUAnimationSpeedMultiplier = ReadFloat(root, "unscrewPUAnimationSpeedMultiplier",
                                                    d.unscrewPUAnimationSpeedMultiplier, 0, 100, true);
    if (auto c = root.Find("screwShadowColor")) d.screwShadowColor = ReadColor(*c);
    if (auto c = root.Find("screwHighlightColor")) d.screwHighlightColor = ReadColor(*c);
    d.highlightSizeMultiplier =
        ReadFloat(root, "highlightSizeMultiplier", d.highlightSizeMultiplier, 0, 100, true);
    d.highlightBreathingEffect = root.Get("highlightBreathingEffect", d.highlightBreathingEffect);
    return d;
}

bool GameData::LoadFile(const std::string& fileName, GameData& out, std::string* error) {
    try {
        ContentFile file = ContentFile::Load(fileName);
        // FromJson finishes before the assignment starts, so a throw leaves out as it was.
        out = FromJson(file.Root());
        return true;
    } catch (const ContentError& e) {
        const std::string message = fmt::format("[Game Data]: {}", e.what());
        Platform::Log::Error(message);
        if (error) *error = message;
        return false;
    }
}

bool GameData::LoadCurrent(const std::string& fileName) {
    // A failed load therefore keeps the settings that were in use before.
    return LoadFile(fileName, Data());
}

}  // namespace Tallowick
