/*
 * Checks how the game's settings are read from JSON: which values apply when fields are left out,
 * how each field is read, and what message a bad one gives. The early tests parse text held in
 * memory, while the last goes through real files, the content root and the shared current
 * settings. Loading is all or nothing there: a bad file is logged and the settings in use stay.
 * That test changes global state and puts it back at its end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/content/Content.h"
#include "leveldata/GameData.h"
#include "platform/util/Log.h"

using namespace Tallowick;
using nlohmann::json;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Returns the message of a failed load, or an empty string if the document was accepted. The
// document is written out as text and parsed again, so that it goes through ContentFile as a
// file's content would.
std::string ErrorOf(const json& doc) {
    try {
        ContentFile file = ContentFile::Parse(doc.dump(), "game.json");
        GameData::FromJson(file.Root());
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// Doesn't catch errors, so a document that fails to load makes the calling test fail with the
// exception.
GameData Read(const std::string& text) {
    ContentFile file = ContentFile::Parse(text, "game.json");
    return GameData::FromJson(file.Root());
}

}  // namespace

TEST(GameDataLoad, MissingFieldsKeepTheirDefaults) {
    // An empty object is a complete settings file, because no field is required.
    const GameData d = Read("{}");
    EXPECT_TRUE(d.ShowTutorial());
    EXPECT_FALSE(d.InfiniteLevels());
    EXPECT_FALSE(d.GameplayTimerEnabled());
    EXPECT_EQ(d.CoinsRewardPerLevel(), 50);
    EXPECT_EQ(d.ReplayingLevelRewardPercent(), IntToggle(true, 20));
    EXPECT_EQ(d.ReplayStageCost(), 0);
    EXPECT_FLOAT_EQ(d.AdditionalTimerTimeOnFail(), 30);
    EXPECT_FLOAT_EQ(d.HoleVisibleAmountToEnableScrew(), 0.9f);
    EXPECT_FLOAT_EQ(d.ScrewMovementDuration(), 0.2f);
    EXPECT_FLOAT_EQ(d.HighlightSizeMultiplier(), 1.4f);
    EXPECT_FLOAT_EQ(d.UnscrewPUAnimationSpeedMultiplier(), 1);
}

TEST(GameDataLoad, ReadsEveryField) {
    // Where the test above checks a default, the value here differs from it, so a field that was
    // silently ignored would be noticed.
    const GameData d = Read(R"({
        "showTutorial": false, "infiniteLevels": true, "gameplayTimer": {"enabled": true, "newValue": 75.5},
        "coinsRewardPerLevel": 70, "replayingLevelRewardPercent": {"enabled": false, "newValue": 35},
        "replayStageCost": 40, "additionalTimerTimeOnFail": 15, "holeVisibleAmountToEnableScrew": 0.75,
        "screwMovementDuration": 0.35, "unscrewAnimationSpeedMultiplier": 2,
        "screwInAnimationSpeedMultiplier": 1.5, "unscrewPUAnimationSpeedMultiplier": 0.5,
        "screwShadowColor": [0, 0, 0], "screwHighlightColor": "#00FF0080", "highlightSizeMultiplier": 1.2,
        "highlightBreathingEffect": false})");
    EXPECT_FALSE(d.showTutorial);
    EXPECT_TRUE(d.infiniteLevels);
    EXPECT_TRUE(d.GameplayTimerEnabled());
    EXPECT_FLOAT_EQ(d.GameplayTimerValue(), 75.5f);
    EXPECT_EQ(d.coinsRewardPerLevel, 70);
    EXPECT_EQ(d.replayingLevelRewardPercent, IntToggle(false, 35));
    EXPECT_EQ(d.replayStageCost, 40);
    EXPECT_FLOAT_EQ(d.additionalTimerTimeOnFail, 15);
    EXPECT_FLOAT_EQ(d.holeVisibleAmountToEnableScrew, 0.75f);
    EXPECT_FLOAT_EQ(d.screwMovementDuration, 0.35f);
    EXPECT_FLOAT_EQ(d.unscrewAnimationSpeedMultiplier, 2);
    EXPECT_FLOAT_EQ(d.screwInAnimationSpeedMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(d.unscrewPUAnimationSpeedMultiplier, 0.5f);
    // Three numbers leave the alpha at 1. In the text form below the last two digits are the
    // alpha: hex 80 is 128, and so 128/255.
    EXPECT_EQ(d.screwShadowColor, Platform::Color(0, 0, 0, 1));
    EXPECT_EQ(d.screwHighlightColor, Platform::Color(0, 1, 0, 128.0f / 255));
    EXPECT_FLOAT_EQ(d.highlightSizeMultiplier, 1.2f);
    EXPECT_FALSE(d.highlightBreathingEffect);
}

TEST(GameDataLoad, EachBadFieldGivesItsMessage) {
    // The cases cover two kinds of range. The reward and the movement duration may be 0, whereas
    // timer values, the hole amount and the animation speed must be above it. A toggle's fields
    // are checked even when it is disabled, as the unknown "value" field shows.
    struct Case {
        // In nlohmann's brace syntax a list made up only of pairs that start with a string becomes
        // an object, while other lists, such as {0, 0}, become arrays.
        json doc;
        const char* message;
    } cases[] = {
        {json::array(), "game.json: should be an object"},
        {{{"coinsRewardPerLvl", 5}}, "game.json: has an unknown field \"coinsRewardPerLvl\""},
        {{{"showTutorial", "yes"}}, "game.json: showTutorial should be true or false, found a string"},
        {{{"coinsRewardPerLevel", -1}},
         "game.json: coinsRewardPerLevel should be within 0 and 1000000000, found -1"},
        {{{"coinsRewardPerLevel", 12.5}},
         "game.json: coinsRewardPerLevel should be a whole number, found 12.5"},
        {{{"gameplayTimer", {{"enabled", true}}}},
         "game.json: gameplayTimer is missing the field \"newValue\""},
        {{{"gameplayTimer", {{"enabled", true}, {"newValue", 0}}}},
         "game.json: gameplayTimer.newValue should be more than 0 and at most 86400, found 0"},
        {{{"gameplayTimer", {{"enabled", 1}, {"newValue", 60}}}},
         "game.json: gameplayTimer.enabled should be true or false, found a number"},
        {{{"gameplayTimer", {{"enabled", false}, {"newValue", 60}, {"value", 1}}}},
         "game.json: gameplayTimer has an unknown field \"value\""},
        {{{"replayingLevelRewardPercent", {{"enabled", true}, {"newValue", 120}}}},
         "game.json: replayingLevelRewardPercent.newValue should be within 0 and 100, found 120"},
        {{{"additionalTimerTimeOnFail", 0}},
         "game.json: additionalTimerTimeOnFail should be more than 0 and at most 86400, found 0"},
        {{{"holeVisibleAmountToEnableScrew", 1.5}},
         "game.json: holeVisibleAmountToEnableScrew should be more than 0 and at most 1, found 1.5"},
        {{{"screwMovementDuration", -0.1}},
         "game.json: screwMovementDuration should be within 0 and 60, found -0.1"},
        {{{"screwInAnimationSpeedMultiplier", 0}},
         "game.json: screwInAnimationSpeedMultiplier should be more than 0 and at most 100, found 0"},
        {{{"highlightSizeMultiplier", "big"}},
         "game.json: highlightSizeMultiplier should be a number, found a string"},
        {{{"screwShadowColor", {0, 0}}},
         "game.json: screwShadowColor should be [r, g, b], [r, g, b, a] or \"#RRGGBB\""},
        {{{"screwShadowColor", {0, 2, 0}}},
         "game.json: screwShadowColor[1] should be within 0 and 1, found 2"},
        {{{"screwHighlightColor", "#GG0000"}},
         "game.json: screwHighlightColor should be \"#RRGGBB\" or \"#RRGGBBAA\", found \"#GG0000\""},
    };
    // ErrorOf gives an empty string for an accepted document, which fails the comparison as well;
    // the printed document shows which case it was.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.doc), c.message) << c.doc.dump();
}

TEST(GameDataLoad, ShippedSettingsLoadAndABadFileKeepsTheSettingsInUse) {
    LogCapture log;
    GameData shipped;
    // The reader refuses negative rewards, so -7 can't come from a file, and finding 50 afterwards
    // proves that the load wrote the value.
    shipped.coinsRewardPerLevel = -7;  // marks "not overwritten"
    // The text after << is evaluated only if the load fails, so at(0) isn't reached while the log
    // is empty.
    ASSERT_TRUE(GameData::LoadFile(GameData::FILE_NAME, shipped)) << log.lines().at(0).text;
    EXPECT_EQ(shipped.coinsRewardPerLevel, 50);
    EXPECT_TRUE(log.lines().empty());

    // The content root is shared by the whole process, so the old one is kept and put back at the
    // end.
    const std::string oldRoot = ContentPaths::Root();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("tw_gamedata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded. Its first field is valid and only the second is bad, which makes it
    // possible to tell a partial update from none.
    std::ofstream(dir / "game.json") << R"({"coinsRewardPerLevel": 80, "replayStageCost": -3})";
    ContentPaths::SetRoot(dir.string());

    GameData inUse;
    inUse.coinsRewardPerLevel = 65;
    GameData::SetCurrent(inUse);
    EXPECT_FALSE(GameData::LoadCurrent());
    // The same capture was still empty after the good load, so this one line comes from the failed
    // load.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "[Game Data]: game.json: replayStageCost should be within 0 and 1000000000, found -3");
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    // Still 65 and not the 80 from the file: the valid field wasn't applied on its own.
    EXPECT_EQ(GameData::Current().coinsRewardPerLevel, 65);

    // Opening the file again truncates it, so the bad field is gone and the same path now loads.
    std::ofstream(dir / "game.json") << R"({"coinsRewardPerLevel": 80})";
    EXPECT_TRUE(GameData::LoadCurrent());
    EXPECT_EQ(GameData::Current().coinsRewardPerLevel, 80);
    // Goes back to the built-in 50, not to the 65 set earlier, and leaves no test settings behind
    // in the shared state.
    GameData::Reset();
    EXPECT_EQ(GameData::Current().coinsRewardPerLevel, 50);

    ContentPaths::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}
