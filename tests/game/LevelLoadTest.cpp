/*
 * Checks how level files are read, what is reported about bad ones, and whether the shipped levels
 * can be played. One valid document serves as the base: a test alters a copy of it and reads it
 * either directly from text, where a problem arrives as an exception, or through Load from a
 * temporary content root, where it arrives as false and a log line. Another test compares loading
 * after a background read with loading directly. The last test loads the real level file and uses
 * the plank geometry to check holes, screws and free space stage by stage.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "framework/content/Content.h"
#include "game/level/LevelDatabase.h"
#include "platform/util/Log.h"
#include "skins/art/PlankShapes.h"

using namespace Tallowick;
using nlohmann::json;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Two levels, the second with two stages, so that every index in a message is told apart.
json ValidFile() {
    // The document mixes the accepted spellings on purpose: power-ups and planks by name or
    // number, positions as arrays or as an object with x and y. Optional fields such as rotation,
    // plankLayer, hasScrew and timerOverride are left out in places to exercise their defaults.
    // Several tests rely on the exact holes and planks here, so a change to a coordinate can alter
    // the expected messages further down.
    return json::parse(R"({
      "levels": [
        {"stages": [{"holePositions": [{"position": [0, 1]}, {"position": [0, 0], "hasScrew": true}],
                     "planksData": [{"plankType": "Normal_size_1", "position": [0, -0.5],
                                     "rotation": [0, 0, 90], "screwsPositions": [[0.5, 0], [-0.5, 0]]}]}]},
        {"useInRandomizer": false,
         "overrideLevelReward": {"enabled": true, "newValue": 80},
         "powerUpsReward": [{"powerUpType": "Timer", "amount": 2}, {"powerUpType": 1, "amount": 1}],
         "stages": [
           {"holePositions": [{"position": [-1, 2]}, {"position": [1, 0], "hasScrew": true}],
            "planksData": [{"plankType": "Normal_size_2", "position": [0, 0], "screwsPositions": [[1, 0]]}]},
           {"holePositions": [{"position": [-1, 0], "hasScrew": true}, {"position": [1, 0], "hasScrew": true},
                              {"position": {"x": 3, "y": 3}}],
            "planksData": [
              {"plankType": "Normal_size_2", "plankLayer": 0, "position": [0, 0],
               "screwsPositions": [[-1, 0], [1, 0]]},
              {"plankType": 2, "plankLayer": 1, "position": [0, 0], "scale": [1, 1, 1],
               "screwsPositions": [[-1, 0], [1, 0]]}],
            "timerOverride": {"enabled": true, "newValue": 45}}
         ]}
      ]})");
}

// Returns the message of the first problem, or an empty string if the document reads well. The
// document is turned into text and parsed again, so it takes the same way as file contents;
// "levels.json" is just the name put in front of messages, and no file is opened. Only
// ContentError is caught, so an exception of another kind still fails the test.
std::string ErrorOf(const json& doc) {
    try {
        ContentFile file = ContentFile::Parse(doc.dump(), "levels.json");
        LevelDatabase::FromJson(file.Root());
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// For documents expected to be valid: a ContentError is not caught here and fails the calling
// test.
LevelDatabase Read(const json& doc) {
    ContentFile file = ContentFile::Parse(doc.dump(), "levels.json");
    return LevelDatabase::FromJson(file.Root());
}

}  // namespace

TEST(LevelLoad, ReadsEveryField) {
    const LevelDatabase db = Read(ValidFile());
    ASSERT_EQ(db.AmountOfLevels(), 2);
    // Two levels have the indices 0 and 1, so 2 is the first one past the end. Both directions
    // give null rather than the nearest level.
    EXPECT_EQ(db.GetLevel(2), nullptr);
    EXPECT_EQ(db.GetLevel(-1), nullptr);
    const LevelData& first = *db.GetLevel(0);
    // The first level leaves these fields out: it may be drawn at random, has no reward override
    // and gives no power-ups.
    EXPECT_TRUE(first.UseInRandomizer());
    EXPECT_FALSE(first.OverrideLevelReward().enabled);
    EXPECT_TRUE(first.PowerUpsReward().empty());

    const LevelData& second = *db.GetLevel(1);
    EXPECT_FALSE(second.useInRandomizer);
    EXPECT_EQ(second.overrideLevelReward, IntToggle(true, 80));
    ASSERT_EQ(second.powerUpsReward.size(), 2u);
    EXPECT_EQ(second.powerUpsReward[0], (PUPrice{PUType::Timer, 2}));
    // This entry was written as the number 1, the one before it by name; both end up as the same
    // enum type.
    EXPECT_EQ(second.powerUpsReward[1], (PUPrice{PUType::AddExtraHole, 1}));
    ASSERT_EQ(second.StagesCount(), 2);
    const StageData& stage = second.stages[1];
    EXPECT_TRUE(stage.TimerOverrideEnabled());
    EXPECT_FLOAT_EQ(stage.TimerOverride(), 45);
    EXPECT_FALSE(second.stages[0].TimerOverrideEnabled());
    // Without a timerOverride in the file the value is 0 as well as disabled, so a caller has to
    // look at the flag before using the time.
    EXPECT_EQ(second.stages[0].TimerOverride(), 0);
    ASSERT_EQ(stage.holePositions.size(), 3u);
    // This hole was written as an object with x and y, the others as arrays.
    EXPECT_FLOAT_EQ(stage.holePositions[2].position.x, 3);
    EXPECT_FALSE(stage.holePositions[2].hasScrew);
    ASSERT_EQ(stage.planksData.size(), 2u);
    // Written as the number 2 in the file, while the plank before it uses the name for the same
    // type.
    EXPECT_EQ(stage.planksData[1].plankType, PlankType::Normal_size_2);
    EXPECT_EQ(stage.planksData[1].plankLayer, 1);
}

TEST(LevelLoad, EachBadFieldGivesOneMessageNamingLevelStageAndField) {
    // Most cases spoil the second stage of the second level. Its indices are not 0, so a message
    // that dropped or mixed up an index would not match.
    const std::string stage = "levels.json: levels[1].stages[1]";
    const std::string plank = stage + ".planksData[1]";
    // One case changes a single thing in a valid document and gives the complete message expected
    // for it. Since the rest stays valid, the message can be traced to that change.
    struct Case {
        std::function<void(json&)> spoil;
        std::string message;
    } cases[] = {
        {[](json& j) { j["levels"] = json::object(); },
         "levels.json: levels should be an array, found an object"},
        {[](json& j) { j["levels"] = json::array(); },
         "levels.json: levels is empty: the game needs at least one level"},
        {[](json& j) { j["level"] = 1; }, "levels.json: has an unknown field \"level\""},
        {[](json& j) { j["levels"][1]["stages"] = json::array(); },
         "levels.json: levels[1].stages is empty: a level needs at least one stage"},
        {[](json& j) { j["levels"][1].erase("stages"); },
         "levels.json: levels[1] is missing the field \"stages\""},
        {[](json& j) { j["levels"][1]["useInRandomizer"] = 1; },
         "levels.json: levels[1].useInRandomizer should be true or false, found a number"},
        {[](json& j) { j["levels"][1]["overrideLevelReward"]["newValue"] = -5; },
         "levels.json: levels[1].overrideLevelReward.newValue should be within 0 and 1000000000, found -5"},
        {[](json& j) { j["levels"][1]["overrideLevelReward"].erase("enabled"); },
         "levels.json: levels[1].overrideLevelReward is missing the field \"enabled\""},
        {[](json& j) { j["levels"][1]["powerUpsReward"][1]["powerUpType"] = "Bomb"; },
         "levels.json: levels[1].powerUpsReward[1].powerUpType names no power-up: \"Bomb\""},
        {[](json& j) { j["levels"][1]["powerUpsReward"][1]["powerUpType"] = 4; },
         "levels.json: levels[1].powerUpsReward[1].powerUpType is no power-up: 4"},
        {[](json& j) { j["levels"][1]["powerUpsReward"][0]["amount"] = 0; },
         "levels.json: levels[1].powerUpsReward[0].amount should be within 1 and 1000, found 0"},
        {[](json& j) { j["levels"][1]["requiredHolesCount"] = 2.5; },
         "levels.json: levels[1].requiredHolesCount should be a whole number, found 2.5"},
        {[](json& j) { j["levels"][1]["stages"][1]["planks"] = json::array(); },
         stage + " has an unknown field \"planks\""},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"] = json::array(); },
         stage + ".planksData is empty: a stage without planks can never be completed"},
        {[](json& j) {
             // The loop takes references, since changing copies would leave the document valid.
             // Clearing the marks on all three holes leaves the stage without a screw.
             for (auto& h : j["levels"][1]["stages"][1]["holePositions"])
                 h["hasScrew"] = false;
         },
         stage + ".holePositions has no hole with \"hasScrew\": a stage needs at least one screw"},
        {[](json& j) { j["levels"][1]["stages"][1]["holePositions"][2]["hasScrew"] = true; },
         stage + ".holePositions has no free hole: no screw could ever move"},
        {[](json& j) { j["levels"][1]["stages"][1]["holePositions"][0]["hasScrew"] = "yes"; },
         stage + ".holePositions[0].hasScrew should be true or false, found a string"},
        {[](json& j) {
             // Off by 0.05 in both directions from hole 0 at (-1, 0), which is about 0.07 away and
             // so under the 0.1 limit although neither coordinate is equal.
             j["levels"][1]["stages"][1]["holePositions"][2]["position"] = {-1.05, 0.05};
         },
         stage +
             ".holePositions[2].position lies on holePositions[0]: base holes must be at least 0.1 apart"},
        {[](json& j) { j["levels"][1]["stages"][1]["holePositions"][2]["position"]["w"] = 1; },
         stage + ".holePositions[2].position has an unknown field \"w\""},
        {[](json& j) { j["levels"][1]["stages"][1]["timerOverride"]["newValue"] = 0; },
         stage + ".timerOverride.newValue should be more than 0 when enabled, found 0"},
        {[](json& j) { j["levels"][1]["stages"][1]["timerOverride"]["newValue"] = "45"; },
         stage + ".timerOverride.newValue should be a number, found a string"},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"][1]["plankLayer"] = -1; },
         plank + ".plankLayer should be within 0 and 99, found -1"},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"][1]["plankLayer"] = 1.5; },
         plank + ".plankLayer should be a whole number, found 1.5"},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"][1]["plankLayer"] = 1e10; },
         plank + ".plankLayer should be within 0 and 99, found 10000000000"},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"][1]["plankLayr"] = 1; },
         plank + " has an unknown field \"plankLayr\""},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"][1]["plankType"] = "Bar9"; },
         plank + ".plankType names no plank type: \"Bar9\""},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"][1]["plankType"] = 8; },
         plank + ".plankType is no plank type: 8"},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"][1].erase("plankType"); },
         plank + " is missing the field \"plankType\""},
        {[](json& j) {
             // The first element is a number, so this braced list becomes an array and the message
             // can point at element [1].
             j["levels"][1]["stages"][1]["planksData"][1]["position"] = {0, "a"};
         },
         plank + ".position[1] should be a number, found a string"},
        {[](json& j) { j["levels"][1]["stages"][1]["planksData"][1]["position"] = {0}; },
         plank + ".position should hold 2 or 3 numbers"},
        {[](json& j) {
             // 1e39 is beyond the largest float, about 3.4e38. The message shows the number as
             // written, not an infinity.
             j["levels"][1]["stages"][1]["planksData"][1]["position"] = {1e39, 0};
         },
         plank + ".position[0] should lie within -100 and 100, found 1e+39"},
        {[](json& j) {
             // A list of pairs that start with strings becomes a JSON object, unlike the number
             // lists above. The missing y and z raise no complaint of their own; the unknown key
             // does.
             j["levels"][1]["stages"][1]["planksData"][1]["rotation"] = {{"x", 0}, {"zz", 90}};
         },
         plank + ".rotation has an unknown field \"zz\""},
        {[](json& j) {
             // A size of 0 would flatten the plank, and mapping a point back into its unscaled
             // shape, as Covers does below, divides by the scale.
             j["levels"][1]["stages"][1]["planksData"][1]["scale"] = {0, 1};
         },
         plank + ".scale should lie within 0.1 and 10 in size in x and y, found 0"},
        {[](json& j) {
             // 0.02 from the first hole at (-1, 0), so under the 0.1 limit. This check works
             // within one plank, on its own offsets, apart from the one for base holes.
             j["levels"][1]["stages"][1]["planksData"][1]["screwsPositions"][1] = {-1, 0.02};
         },
         plank +
             ".screwsPositions[1] lies on screwsPositions[0]: the holes of one plank must be at least 0.1 "
             "apart"},
        {[](json& j) {
             // Two numbers are enough and a third is allowed; four are refused rather than cut
             // short.
             j["levels"][1]["stages"][1]["planksData"][1]["screwsPositions"][0] = {-1, 0, 0, 0};
         },
         plank + ".screwsPositions[0] should hold 2 or 3 numbers"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one spoiled field does not carry over into the next.
        json doc = ValidFile();
        c.spoil(doc);
        // The full text is compared, so an added second problem or a changed path would fail as
        // well.
        EXPECT_EQ(ErrorOf(doc), c.message);
    }
}

TEST(LevelLoad, AScrewThatPinsNoPlankIsNoError) {
    json doc = ValidFile();
    // The screw at (1, 0) of level 2's first stage now lines up with no plank hole.
    doc["levels"][1]["stages"][0]["planksData"][0]["screwsPositions"] = {{-1, 0}};
    EXPECT_EQ(ErrorOf(doc), "");
    // Nor is a plank without holes: it simply falls.
    doc["levels"][1]["stages"][0]["planksData"][0].erase("screwsPositions");
    // An empty string from ErrorOf means the document was accepted.
    EXPECT_EQ(ErrorOf(doc), "");
}

TEST(LevelLoad, ABadFileLogsOneErrorAndKeepsWhatWasLoaded) {
    // The content root is global. It is put back at the end, as otherwise later tests would look
    // for their files in the temporary directory.
    const std::string oldRoot = ContentPaths::Root();
    const auto dir = std::filesystem::temp_directory_path() / ("tw_levels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ContentPaths::SetRoot(dir.string());
    json doc = ValidFile();
    doc["levels"][0]["stages"][0]["planksData"][0]["plankLayer"] = -2;
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the file is loaded.
    std::ofstream(dir / "levels.json") << doc.dump();
    std::ofstream(dir / "broken.json") << "{\"levels\": [";

    // Starts with two levels, so that the count checked after the three failed loads shows the
    // target was left alone.
    LevelDatabase db = Read(ValidFile());
    LogCapture log;
    EXPECT_FALSE(LevelDatabase::Load("levels.json", db));
    EXPECT_FALSE(LevelDatabase::Load("broken.json", db));
    EXPECT_FALSE(LevelDatabase::Load("missing.json", db));
    // Three failed loads give three lines: a bad field, broken JSON and an absent file are
    // reported once each.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(
        log.lines()[0].text,
        "[Level Database]: levels.json: levels[0].stages[0].planksData[0].plankLayer should be within 0 and "
        "99, found -2");
    // rfind with position 0 tests whether the line starts with this text. What follows comes from
    // the parser and is not pinned down.
    EXPECT_EQ(log.lines()[1].text.rfind("[Level Database]: broken.json: parse error", 0), 0u);
    EXPECT_EQ(log.lines()[2].text.rfind("[Level Database]: missing.json: cannot open", 0), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(db.AmountOfLevels(), 2);

    // A file where no level may be drawn at random loads, with a warning.
    doc = ValidFile();
    // The second level is already unmarked in the valid document, so unmarking the first one
    // leaves none.
    doc["levels"][0]["useInRandomizer"] = false;
    std::ofstream(dir / "levels.json") << doc.dump();
    log.Clear();
    EXPECT_TRUE(LevelDatabase::Load("levels.json", db));
    EXPECT_TRUE(
        log.Contains("[Level Database]: levels.json: no level has \"useInRandomizer\"; random play draws "
                     "from all levels.",
                     LogLevel::Warning));

    ContentPaths::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

// A read started ahead on a worker gives what a read at the time gives: the same levels, failure and log
// lines, written when the file is loaded rather than on the worker.
TEST(LevelLoad, AReadStartedAheadMatchesAReadAtTheTime) {
    const std::string oldRoot = ContentPaths::Root();
    const auto dir = std::filesystem::temp_directory_path() / ("tw_preload_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ContentPaths::SetRoot(dir.string());
    json unrandom = ValidFile();
    unrandom["levels"][0]["useInRandomizer"] = false;
    json shorter = ValidFile();
    // Removes the second level, leaving one. The number of levels then tells which version of the
    // file was read.
    shorter["levels"].erase(1);
    struct Case {
        const char* name;
        std::string before;  // the file when the read starts
        std::string after;   // and when it is loaded; empty: unchanged
    };
    const Case cases[] = {
        {"a good file, with its warning", unrandom.dump(), ""},
        {"a broken file", "{\"levels\": [", ""},
        {"a file written again meanwhile", ValidFile().dump(), shorter.dump()},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "levels.json") << c.before;
        // The direct load sees the file in its final state, which is the standard the load after a
        // preload is held to.
        if (!c.after.empty()) std::ofstream(dir / "levels.json") << c.after;
        // Filled in advance, like its counterpart below, so that a failed load leaves the same two
        // levels in both.
        LevelDatabase direct = Read(ValidFile());
        std::string directError;
        LogCapture directLog;
        const bool directOk = LevelDatabase::Load("levels.json", direct, &directError);
        // A copy, as the captured lines are cleared right after this.
        const auto want = directLog.lines();
        directLog.Clear();

        // Puts the earlier contents back, because the background read has to start from them.
        std::ofstream(dir / "levels.json") << c.before;
        LogCapture log;
        LevelDatabase::Preload("levels.json");
        // Rewritten after the read has started: the load below must still give the new contents,
        // one level and not two.
        if (!c.after.empty()) std::ofstream(dir / "levels.json") << c.after;
        // Gives the worker time to read and parse, so that a line logged from there would be
        // caught by the check that follows.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(log.lines().empty()) << c.name << ": nothing is written before the load";
        LevelDatabase ahead = Read(ValidFile());
        std::string error;
        EXPECT_EQ(LevelDatabase::Load("levels.json", ahead, &error), directOk) << c.name;
        EXPECT_EQ(error, directError) << c.name;
        EXPECT_EQ(ahead.AmountOfLevels(), direct.AmountOfLevels()) << c.name;
        // An assertion that stops the test, since the loop below indexes both lists up to the same
        // length.
        ASSERT_EQ(log.lines().size(), want.size()) << c.name;
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(log.lines()[i].text, want[i].text) << c.name;
    }
    // Drops a read that may still be held before the content root changes and the directory is
    // deleted.
    LevelDatabase::ForgetPreload();
    ContentPaths::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

TEST(LevelLoad, TheTutorialNeedsAFreeHoleThenAScrewedOne) {
    json doc = ValidFile();
    std::string problem;
    EXPECT_TRUE(Read(doc).FitsFirstLevelTutorial(problem)) << problem;
    // The valid first level has the free hole first and the screwed one second; this swaps them.
    // The holes themselves are still fine for play, so it is their order that is refused.
    doc["levels"][0]["stages"][0]["holePositions"] = {{{"position", {0, 0}}, {"hasScrew", true}},
                                                      {{"position", {0, 1}}}};
    EXPECT_FALSE(Read(doc).FitsFirstLevelTutorial(problem));
    EXPECT_EQ(problem,
              "levels[0].stages[0].holePositions should start with a free hole and then a hole with a screw");
    EXPECT_FALSE(LevelDatabase().FitsFirstLevelTutorial(problem));
}

// The shipped levels, checked against the plank shapes: holes on the shapes' slots, every screw pinning a
// plank, a free hole to start with, and a plank on a single screw hanging still below it.
namespace {

// Turns the offset by the plank's z rotation, given in degrees, and then moves it by the plank's
// position. The scale is not applied, because the offsets already include it. Example from the
// valid document: position (0, -0.5), 90 degrees and offset (0.5, 0) give (0, 0), where the screw
// sits.
Platform::Vector2 WorldHole(const PlankLevelData& p, const Platform::Vector3& offset) {
    const float a = p.rotation.z * Platform::PI / 180;
    return {p.position.x + offset.x * std::cos(a) - offset.y * std::sin(a),
            p.position.y + offset.x * std::sin(a) + offset.y * std::cos(a)};
}

// The reverse of WorldHole, with the scale taken out as well because the outline is unscaled:
// subtract the position, turn back by the angle, divide by the scale. For a plank at (0, -0.5)
// turned by 90 degrees with scale 1, the point (0, 0) becomes (0.5, 0) in the shape's own
// coordinates.
bool Covers(const PlankLevelData& p, const Platform::Vector3& point) {
    const float a = -p.rotation.z * Platform::PI / 180;
    const float dx = point.x - p.position.x, dy = point.y - p.position.y;
    const Platform::Vector2 local{(dx * std::cos(a) - dy * std::sin(a)) / p.scale.x,
                                  (dx * std::sin(a) + dy * std::cos(a)) / p.scale.y};
    return PlankShapes::Get(p.plankType).OutlineContains(local);
}

// Measures in the board plane; the z of the second point is ignored.
float Dist(Platform::Vector2 a, const Platform::Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

TEST(ShippedLevels, LoadAndPlayAsAuthored) {
    LevelDatabase db;
    LogCapture log;
    // The streamed text is evaluated only when the assertion fails, so an empty log after a good
    // load does not trip at(0).
    ASSERT_TRUE(LevelDatabase::Load(LevelDatabase::FILE_NAME, db)) << log.lines().at(0).text;
    // Warnings count too, so the shipped file must also have a level marked for random play.
    EXPECT_TRUE(log.lines().empty());
    // Stops the test here if levels are missing, which also covers the loop over the first ten
    // levels below.
    ASSERT_GE(db.AmountOfLevels(), 60);
    std::string problem;
    EXPECT_TRUE(db.FitsFirstLevelTutorial(problem)) << problem;
    EXPECT_FALSE(db.GetLevel(0)->useInRandomizer);  // the tutorial level is not served at random

    // Level 1: one plank on the screw of hole 1; hole 0 lies clear of it, so moving the screw frees it.
    const StageData& tutorial = db.GetLevel(0)->stages[0];
    ASSERT_EQ(tutorial.planksData.size(), 1u);
    EXPECT_FALSE(Covers(tutorial.planksData[0], tutorial.holePositions[0].position));
    EXPECT_TRUE(Covers(tutorial.planksData[0], tutorial.holePositions[1].position));
    // Short levels, stacked layers from early on, and some stages with their own countdown.
    int timed = 0, rewarding = 0;
    for (int li = 0; li < db.AmountOfLevels(); ++li) {
        const LevelData& level = *db.GetLevel(li);
        EXPECT_GE(level.StagesCount(), 1);
        EXPECT_LE(level.StagesCount(), 3) << "level " << li + 1;
        rewarding += level.powerUpsReward.empty() ? 0 : 1;
        for (const StageData& s : level.stages)
            timed += s.TimerOverrideEnabled() ? 1 : 0;
    }
    EXPECT_GT(timed, 0);
    EXPECT_GT(rewarding, 0);
    int earlyLayers = 0;
    // Layers count from 0, so a plank on layer 2 means three layers.
    for (int li = 0; li < 10; ++li)
        for (const StageData& s : db.GetLevel(li)->stages)
            for (const auto& p : s.planksData)
                earlyLayers = std::max(earlyLayers, p.plankLayer + 1);
    EXPECT_GE(earlyLayers, 3) << "one of the first ten levels should stack three layers";

    for (int li = 0; li < db.AmountOfLevels(); ++li)
        for (std::size_t si = 0; si < db.GetLevel(li)->stages.size(); ++si) {
            // Adds the place to failures inside this loop body, counting from 1 where the messages
            // of the loader count from 0.
            SCOPED_TRACE("level " + std::to_string(li + 1) + " stage " + std::to_string(si + 1));
            const StageData& s = db.GetLevel(li)->stages[si];
            for (const auto& p : s.planksData) {
                const auto& slots = PlankShapes::Get(p.plankType).holeSlots;
                // Counts the screws that hold this plank. pin keeps the last one found, which is
                // the only one when the count is 1.
                int pins = 0;
                Platform::Vector3 pin;
                for (const auto& o : p.screwsPositions) {
                    // Slots belong to the unscaled shape, so they are multiplied by the plank's
                    // scale before comparing. A slot at x = 0.5 on a plank scaled by 2 expects an
                    // offset of 1.0.
                    bool onSlot = false;
                    for (auto slot : slots)
                        onSlot = onSlot || (std::abs(slot.x * p.scale.x - o.x) < 1e-4f &&
                                            std::abs(slot.y * p.scale.y - o.y) < 1e-4f);
                    EXPECT_TRUE(onSlot) << o.x << ", " << o.y;
                    for (const HoleData& h : s.holePositions)
                        if (h.hasScrew && Dist(WorldHole(p, o), h.position) < 0.1f) {
                            ++pins;
                            pin = h.position;
                        }
                }
                // A plank that no screw holds would fall as soon as the stage starts.
                EXPECT_GE(pins, 1);
                const bool throughCentre = Dist({p.position.x, p.position.y}, pin) < 1e-4f;
                if (pins == 1 && !throughCentre) {
                    // Hanging straight down from its only screw (or pinned through its centre, like a dot)
                    // it stays at rest instead of swinging.
                    EXPECT_NEAR(p.position.x, pin.x, 1e-4f);
                    // With one screw off its centre a plank swings unless its centre is straight
                    // below that screw, hence equal x and lower y.
                    EXPECT_LT(p.position.y, pin.y);
                }
            }
            // The other way round: a screw has to hold at least one plank. The loader accepts idle
            // screws, so for the shipped levels this is checked here.
            for (const HoleData& h : s.holePositions) {
                if (!h.hasScrew) continue;
                bool pinsOne = false;
                for (const auto& p : s.planksData)
                    for (const auto& o : p.screwsPositions)
                        pinsOne = pinsOne || Dist(WorldHole(p, o), h.position) < 0.1f;
                EXPECT_TRUE(pinsOne) << h.position.x << ", " << h.position.y;
            }
            // The first move needs a free hole a screw can reach: open board, or a hole of every plank over
            // it.
            bool reachableHole = false;
            for (const HoleData& h : s.holePositions) {
                if (h.hasScrew) continue;
                // Stays true when no plank lies over the hole, which is the open board case.
                bool reachable = true;
                for (const auto& p : s.planksData) {
                    // Planks that do not reach over this point cannot block it, whatever their
                    // holes are.
                    if (!Covers(p, h.position)) continue;
                    bool holeThere = false;
                    for (const auto& o : p.screwsPositions)
                        holeThere = holeThere || Dist(WorldHole(p, o), h.position) < 0.1f;
                    // One covering plank without a hole at this spot is enough to block it,
                    // however many others are open there.
                    reachable = reachable && holeThere;
                }
                reachableHole = reachableHole || reachable;
            }
            // A single reachable hole is enough for a stage, since it allows the first move.
            EXPECT_TRUE(reachableHole);
        }
}
