// Values from outside the program, as a hostile tester would write them: every one is refused with a
// message naming the file, the entry and the field, instead of a crash, a hang or a silent pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/content/Content.h"
#include "game/level/LevelDatabase.h"
#include "game/replay/ReplayScript.h"
#include "leveldata/GameData.h"
#include "skins/BoardSkinSettings.h"
#include "startup/CommandLine.h"
#include "startup/ProjectInitSettings.h"

namespace {

using namespace Tallowick;

// One stage the loader accepts; PLANK and HOLES are replaced by the case.
const std::string LEVELS = R"({"levels": [{"stages": [{
  "holePositions": [{"position": [0, 1.5], "hasScrew": false}, {"position": [0, -0.5], "hasScrew": true}HOLES],
  "planksData": [{"plankType": "Normal_size_2", "position": [0, -1.5], "rotation": [0, 0, 90],
                  "screwsPositions": [[1, 0], [-1, 0]]PLANK}]STAGE}]LEVEL}]})";

// Builds the text of a levels file around one fault. Each argument is a piece of JSON put at the
// end of its object or list, so it has to bring its own leading comma. An empty argument just
// removes the marker, which must go in any case for the text to be valid JSON.
std::string Levels(const std::string& plank, const std::string& stage = "", const std::string& level = "",
                   const std::string& holes = "") {
    std::string s = LEVELS;
    // Replaces the first match of an upper-case marker; the search respects case, so keys such as
    // "planksData" and "levels" are not touched. A marker missing from the text would make replace
    // throw, since find then returns npos.
    auto put = [&s](const std::string& key, const std::string& v) { s.replace(s.find(key), key.size(), v); };
    put("HOLES", holes);
    put("PLANK", plank);
    put("STAGE", stage);
    put("LEVEL", level);
    return s;
}

std::string Repeat(const std::string& item, int n) {
    std::string s;
    // Puts a comma before every item but the first, so 3 copies of "x" give "x,x,x" and the result
    // fits inside a JSON list as it is.
    for (int i = 0; i < n; ++i)
        s += (i ? "," : "") + item;
    return s;
}

std::string Modules(const std::string& tween) {
    // The extra text lands in the second module, which is why the expected messages speak of
    // modules[1].
    return R"({"modules": [{"type": "SaveInitModule"}, {"type": "TweenInitModule")" + tween + "}]}";
}

// The message a reader gives for the text, or "" when it accepts it.
std::string ContentMessage(const std::string& file, const std::string& text,
                           const std::function<void(const JsonNode&)>& read) {
    // Parsing and reading both happen inside the try, and only a ContentError counts as a refusal.
    // Any other exception escapes and fails the test, so a reader cannot pass by breaking in some
    // other way.
    try {
        ContentFile f = ContentFile::Parse(text, file);
        read(f.Root());
        return "";
    } catch (const ContentError& e) {
        return e.what();
    }
}

std::string LevelsMessage(const std::string& text) {
    // The file name is only a label for the messages; the text is parsed from memory and no file
    // is opened.
    return ContentMessage("levels.json", text, [](const JsonNode& r) { LevelDatabase::FromJson(r); });
}
std::string SkinMessage(const std::string& text) {
    return ContentMessage("classic.json", text, [](const JsonNode& r) { BoardSkinSettings::FromJson(r); });
}
std::string StartupMessage(const std::string& text) {
    return ContentMessage("startup.json", text,
                          [](const JsonNode& r) { ProjectInitSettings::FromContent(r); });
}
std::string ScriptMessage(const std::string& text) {
    std::string error;
    // Returns the same kind of answer as the content readers, "" for accepted, so all kinds of
    // input can share one table.
    return ReplayScript::Parse(text, "hostile.tap", error) ? "" : error;
}
std::string CommandLineMessage(std::vector<std::string> args) {
    const CommandLine cl = CommandLine::Parse(args);
    return cl.outcome() == CommandLine::Outcome::Error ? cl.error() : "";
}

TEST(HostileInputTest, OutOfRangeValuesAreRefusedWithTheFileEntryAndField) {
    // A complete small plank for the case with too many of them. There the inserted text closes
    // the fixture's own plank, adds 1000 of these and opens one more that the fixture's closing
    // brace ends, which makes the 1002 entries in the message.
    const std::string plank = R"({"plankType": "Normal_size_1", "position": [0, 3], "screwsPositions": []})";
    // The messages are produced while the table is being built, so every reader has run before the
    // loop starts. Added parts follow the fixture's own: the extra hole is holePositions[2]
    // because two stand before it. One art size case uses the highest pixelsPerUnit allowed, 400,
    // and fails on the product instead, as 90 units times 400 is 36000 pixels against a limit of
    // 4096.
    struct Case {
        const char* kind;
        std::string message;  // what the reader said
        const char* expected;
    } cases[] = {
        // Integer overflow at the int limit.
        {"layer", LevelsMessage(Levels(R"(, "plankLayer": 2147483647)")),
         "levels.json: levels[0].stages[0].planksData[0].plankLayer should be within 0 and 99, found "
         "2147483647"},
        {"reward",
         LevelsMessage(
             Levels("", "", R"(, "powerUpsReward": [{"powerUpType": "Timer", "amount": 2147483647}])")),
         "levels.json: levels[0].powerUpsReward[0].amount should be within 1 and 1000"},
        {"coins",
         LevelsMessage(
             Levels("", "", R"(, "overrideLevelReward": {"enabled": true, "newValue": 2147483647})")),
         "levels.json: levels[0].overrideLevelReward.newValue should be within 0 and 1000000000"},
        {"script level", ScriptMessage("level 2147483647\n"),
         "hostile.tap:1: 'level' takes a level number from 1 to"},
        // Sizes and positions the physics cannot hold.
        {"position", LevelsMessage(Levels("", "", "", R"(, {"position": [1e30, 0], "hasScrew": false})")),
         "levels.json: levels[0].stages[0].holePositions[2].position[0] should lie within -100 and 100"},
        {"scale", LevelsMessage(Levels(R"(, "scale": [1e-9, 1])")),
         "levels.json: levels[0].stages[0].planksData[0].scale should lie within 0.1 and 10"},
        {"huge scale", LevelsMessage(Levels(R"(, "scale": [1e9, 1e9])")),
         "levels.json: levels[0].stages[0].planksData[0].scale should lie within 0.1 and 10"},
        {"art size", SkinMessage(R"({"pixelsPerUnit": 1e12})"),
         "classic.json: pixelsPerUnit should be within 0 and 400"},
        {"art size", SkinMessage(R"({"pixelsPerUnit": 400, "boardSize": [90, 90]})"),
         "classic.json: boardSize at 400 pixels per unit would need art over 4096 pixels wide"},
        // Loops and allocations sized from the file.
        {"planks",
         LevelsMessage(Levels(", \"plankLayer\": 0}," + Repeat(plank, 1000) +
                              ",{\"plankType\": \"Normal_size_1\", \"position\": [0, 0]")),
         "levels.json: levels[0].stages[0].planksData holds 1002 entries, more than the 100 allowed"},
        {"tweens", StartupMessage(Modules(R"(, "tweensUpdateCount": 2000000000)")),
         "startup.json: modules[1].tweensUpdateCount should be within 0 and 100000"},
        {"wait", ScriptMessage("wait 1e30\n"),
         "hostile.tap:1: wait until 1e+30 lies beyond the last time 3600"},
        {"tap", ScriptMessage("tap 1 1e9 0\n"), "hostile.tap:1: tap at 1000000000 0 lies off the board"},
        {"seconds", CommandLineMessage({"--headless", "--seconds", "1e30"}),
         "tallowick: '--seconds' expects a number above 0 and at most"},
        {"tap option", CommandLineMessage({"--tap", "1,1@1e9"}), "tallowick: '--tap' expects X,Y@SECONDS"},
        {"stage timer",
         LevelsMessage(Levels("", R"(, "timerOverride": {"enabled": true, "newValue": 1e12})")),
         "levels.json: levels[0].stages[0].timerOverride.newValue should be at most 86400 seconds"},
        // Values that would feed energy into the board.
        {"friction", SkinMessage(R"({"plankBody": {"friction": -1}})"),
         "classic.json: plankBody.friction should be within 0 and 10, found -1"},
        {"drag", SkinMessage(R"({"plankBody": {"linearDrag": -0.5}})"),
         "classic.json: plankBody.linearDrag should be within 0 and 100, found -0.5"},
        {"bounciness", SkinMessage(R"({"plankBody": {"bounciness": -2}})"),
         "classic.json: plankBody.bounciness should be within 0 and 1, found -2"},
        // Repeats that would run a start-up twice or make an entry unreachable.
        {"module", StartupMessage(R"({"modules": [{"type": "SaveInitModule"}, {"type": "SaveInitModule"}]})"),
         "startup.json: modules[1].type repeats the module \"SaveInitModule\""},
        {"easing",
         StartupMessage(Modules(R"(, "customEasingFunctions": [{"name": "Pop", "keys": [[0, 0, 0, 0]]},
                                            {"name": "Pop", "keys": [[0, 0, 0, 0]]}])")),
         "startup.json: modules[1].customEasingFunctions[1].name repeats the easing name \"Pop\""},
        {"curve",
         StartupMessage(
             Modules(R"(, "customEasingFunctions": [{"name": "Pop", "keys": [[0, 1e30, 0, 0]]}])")),
         "startup.json: modules[1].customEasingFunctions[0].keys[0][1] should be within"},
        // Roots of the wrong type.
        {"root", LevelsMessage("[]"), "levels.json: should be an object, found an array"},
        {"root", StartupMessage("\"modules\""), "startup.json:"},
        {"root", ContentMessage("game.json", "[1]", [](const JsonNode& r) { GameData::FromJson(r); }),
         "game.json: should be an object"},
    };
    // The expected text needs to be only a part of the message. Input that was accepted gives "",
    // which contains none of these texts, so a silent pass fails here too.
    for (const Case& c : cases)
        EXPECT_NE(c.message.find(c.expected), std::string::npos)
            << c.kind << ": expected \"" << c.expected << "\", got \"" << c.message << "\"";
    // The fixture itself is accepted: each case fails for its own field.
    EXPECT_EQ(LevelsMessage(Levels("")), "");
    EXPECT_EQ(StartupMessage(Modules("")), "");
}

TEST(HostileInputTest, SavedLevelIndicesAtTheIntLimitStayInRange) {
    // The fixture holds a single level, so index 0 is the only one that can be chosen, whatever
    // the save says.
    const LevelDatabase db = LevelDatabase::FromJson(ContentFile::Parse(Levels(""), "levels.json").Root());
    // Covers both ends of int and the first value above the permitted range, where adding to the
    // index or taking a remainder can easily go wrong.
    for (int index : {INT_MAX, LevelDatabase::MAX_DISPLAY_INDEX + 1, INT_MIN}) {
        // A new save for each index, because ChooseLevel may change it and the next case must
        // start from its own values.
        LevelSave save;
        save.DisplayLevelIndex = index;
        save.RealLevelIndex = index;
        save.LastPlayerLevelIndex = index;
        EXPECT_EQ(db.ChooseLevel(save, index), 0) << index;
        // The level returned is not the whole result: the index kept in the save has to be brought
        // into range too, or the bad value would be stored again.
        EXPECT_GE(save.DisplayLevelIndex, 0) << index;
        EXPECT_LE(save.DisplayLevelIndex, LevelDatabase::MAX_DISPLAY_INDEX) << index;
    }
}

TEST(HostileInputTest, AFolderGivenAsAFileIsRefused) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tw_hostile_" + std::to_string(::getpid()));
    // Creates "levels.json" itself as a folder, inside the test's own one. On Linux a folder can
    // be opened for reading and fails only at the read, so the loaders have to recognise it and
    // say so.
    fs::create_directories(dir / "levels.json");
    std::string error;
    EXPECT_FALSE(ReplayScript::Load((dir / "levels.json").string(), error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    // Stays empty if LoadPath does not throw, and then the two searches below fail, so no separate
    // check for the exception is needed.
    std::string content;
    try {
        ContentFile::LoadPath((dir / "levels.json").string(), "levels.json");
    } catch (const ContentError& e) {
        content = e.what();
    }
    EXPECT_NE(content.find("levels.json: "), std::string::npos) << content;
    EXPECT_NE(content.find("is not a regular file"), std::string::npos) << content;
    // Removes the folder with everything in it. The checks above are EXPECTs, which let the test
    // go on, so this line is reached even when one of them fails.
    fs::remove_all(dir);
}

}  // namespace
