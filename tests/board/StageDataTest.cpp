// Reading stages from the level format, the shipped example stages among them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "framework/content/Content.h"
#include "leveldata/StageData.h"
#include "platform/util/Log.h"

namespace BoardTest {

using namespace Tallowick;

TEST(StageData, ReadsHolesPlanksAndTheTimerOverride) {
    auto file = ContentFile::Parse(R"({
        "holePositions": [{"position": [1, 2, 0], "hasScrew": true}, {"position": {"x": -1, "y": 0.5}}],
        "planksData": [{"plankType": "Normal_size_3", "plankLayer": 2, "position": [0, 1],
                        "rotation": [0, 0, 45], "screwsPositions": [[-1.5, 0], [1.5, 0]]},
                       {"plankType": 21, "position": [0, 0]}],
        "timerOverride": {"enabled": true, "newValue": 42}
    })",
                                   "stage.json");
    // The text mixes the accepted notations: positions as a list or as an object, plank types by
    // name or by number. The fields left out test the defaults.
    StageData s = StageData::FromJson(file.Root());
    ASSERT_EQ(s.holePositions.size(), 2u);
    EXPECT_TRUE(s.holePositions[0].hasScrew);
    // The second hole has no hasScrew and must come out free.
    EXPECT_FALSE(s.holePositions[1].hasScrew);
    EXPECT_FLOAT_EQ(s.holePositions[1].position.y, 0.5f);
    ASSERT_EQ(s.planksData.size(), 2u);
    EXPECT_EQ(s.planksData[0].plankType, PlankType::Normal_size_3);
    EXPECT_EQ(s.planksData[0].plankLayer, 2);
    EXPECT_FLOAT_EQ(s.planksData[0].rotation.z, 45);
    EXPECT_EQ(s.planksData[0].screwsPositions.size(), 2u);
    // A number is accepted for the type as well as a name; 21 stands for the triangle.
    EXPECT_EQ(s.planksData[1].plankType, PlankType::Custom_shape_Triangle);
    // No scale is given in the text, so the plank keeps its natural size of 1 on each axis instead
    // of shrinking to 0.
    EXPECT_EQ(s.planksData[1].scale, Platform::Vector3(1, 1, 1));
    EXPECT_TRUE(s.TimerOverrideEnabled());
    EXPECT_FLOAT_EQ(s.TimerOverride(), 42);
}

TEST(StageData, BadEntriesNameTheFileTheEntryAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text has one fault and is otherwise complete, so the message can only come from that
    // fault. Messages are compared whole, including the file name, the index in the list and the
    // offending value.
    const Case cases[] = {
        {R"({"holePositions": [], "planksData": [{"plankType": "Long", "position": [0, 0]}]})",
         "stage.json: planksData[0].plankType names no plank type: \"Long\""},
        {R"({"holePositions": [], "planksData": [{"plankType": 8, "position": [0, 0]}]})",
         "stage.json: planksData[0].plankType is no plank type: 8"},
        {R"({"holePositions": [], "planksData": [{"plankType": 1, "plankLayer": -1, "position": [0, 0]}]})",
         "stage.json: planksData[0].plankLayer should be within 0 and 99, found -1"},
        {R"({"holePositions": [{"position": [1]}], "planksData": []})",
         "stage.json: holePositions[0].position should hold 2 or 3 numbers"},
    };
    for (const Case& c : cases) {
        auto file = ContentFile::Parse(c.json, "stage.json");
        try {
            StageData::FromJson(file.Root());
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test by itself.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(StageData, TheExampleStagesLoadAndAMissingFileKeepsTheOldStage) {
    for (const char* name : {"stages/simple.json", "stages/layers.json"}) {
        // A fresh StageData for each file, so planks from the first cannot make the second look
        // filled.
        StageData s;
        EXPECT_TRUE(StageData::LoadFile(ContentPaths::Resolve(name), s)) << name;
        EXPECT_FALSE(s.planksData.empty());
    }
    StageData keep;
    // One default hole marks the old stage. A failed load must leave it there, neither emptying
    // the stage nor adding to it, and log a single error.
    keep.holePositions.push_back({});
    Platform::LogCapture log;
    EXPECT_FALSE(StageData::LoadFile(ContentPaths::Resolve("stages/none.json"), keep));
    EXPECT_EQ(keep.holePositions.size(), 1u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST(StageData, AStageFileForTheStageRunIsCheckedLikeTheLevelFile) {
    // The members of a stage without the outer braces, so each case can wrap them as a bare stage
    // or inside a "stages" list and add keys at the end. The plank's first hole fits the occupied
    // base hole: (1, 0) turned by 90 degrees is (0, 1), and from the centre (0, -1.5) that is (0,
    // -0.5). The other base hole is free, which the last case lacks.
    const std::string good =
        R"("holePositions": [{"position": [0, 1.5]}, {"position": [0, -0.5], "hasScrew": true}],
           "planksData": [{"plankType": "Normal_size_2", "position": [0, -1.5], "rotation": [0, 0, 90],
                           "screwsPositions": [[1, 0], [-1, 0]]}])";
    // The first two cases load, bare and wrapped. The next two carry unknown keys: a misspelt one,
    // and hasScrew, which belongs to a hole and not to a stage. The "comment" key beside it is let
    // through, so the error must name hasScrew.
    const struct {
        // A std::string and not a plain pointer, because most of the texts are joined at run time
        // and must be owned by the table.
        std::string json;
        const char* error;  // null: loads
    } cases[] = {
        {"{" + good + "}", nullptr},
        {R"({"stages": [{)" + good + "}]}", nullptr},
        {"{" + good + R"(, "timerOveride": {"enabled": true, "newValue": 5}})", "timerOveride"},
        {R"({"stages": [{)" + good + R"(, "comment": "x", "hasScrew": true}]})", "hasScrew"},
        {R"({"holePositions": [{"position": [0, 0], "hasScrew": true}], "planksData": [{"plankType": 1,
            "position": [0, 0]}]})",
         "no free hole"},
    };
    // One path serves all cases; each pass overwrites the file, and its stream is closed before
    // the file is read.
    const std::string path = ::testing::TempDir() + "tw_stage_check.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        { std::ofstream(path) << c.json; }
        StageData s;
        Platform::LogCapture log;
        EXPECT_EQ(StageData::LoadFile(path, s), c.error == nullptr);
        if (c.error) {
            // Exactly one line must be logged before its text is looked at; at(0) would throw on
            // an empty list.
            ASSERT_EQ(log.Count(Platform::LogLevel::Error), 1);
            EXPECT_NE(log.lines().at(0).text.find(c.error), std::string::npos) << log.lines().at(0).text;
        }
    }
    std::remove(path.c_str());
}

}  // namespace BoardTest
