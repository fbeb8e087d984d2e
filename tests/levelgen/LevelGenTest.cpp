// The generator's output against the level loader and the level invariants, its determinism, and the
// shipped level set's coverage of the plank shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "BoardSketch.h"
#include "LevelGenerator.h"
#include "LevelJson.h"
#include "PatternCatalogue.h"
#include "SetRepair.h"
#include "framework/content/Content.h"
#include "game/level/LevelDatabase.h"
#include "skins/art/PlankShapes.h"

using namespace Tallowick;
using namespace Tallowick::LevelGen;

namespace {

// Rotations are stored in degrees, while std::cos and std::sin take radians.
constexpr float DEG = 3.14159265358979f / 180;

// Turns a hole from the plank's own axes to the board's: rotate counter-clockwise by z, then add
// the plank's position. A plank at (1, -1) turned by 90 with a hole at (1, 0) gives (1 + 0, -1 +
// 1), so the hole is over (1, 0).
Vector2 HoleWorld(const PlankLevelData& p, const Platform::Vector3& h) {
    float c = std::cos(p.rotation.z * DEG), s = std::sin(p.rotation.z * DEG);
    return {p.position.x + c * h.x - s * h.y, p.position.y + s * h.x + c * h.y};
}

// Goes through text and the game's own loader, so that rounding in the written numbers and the
// loader's checks both take part. It throws on text or levels that the loader refuses.
LevelDatabase ReadBack(const std::string& text) {
    nlohmann::json root = nlohmann::json::parse(text);
    return LevelDatabase::FromJson(JsonNode(root, "generated.json"));
}

// What the loader cannot check but a generated stage must hold.
void ExpectDesignRules(const StageData& stage, const std::string& what) {
    int screws = 0;
    for (const HoleData& h : stage.holePositions)
        screws += h.hasScrew ? 1 : 0;
    // Together with the next line: something to unscrew, and at least one free hole to move it to.
    EXPECT_GT(screws, 0) << what;
    EXPECT_LT(screws, static_cast<int>(stage.holePositions.size())) << what;
    for (const PlankLevelData& p : stage.planksData) {
        const auto& slots = PlankShapes::Get(p.plankType).holeSlots;
        int pinned = 0;
        for (const auto& h : p.screwsPositions) {
            // The hole is compared in the plank's own axes, before any rotation, with a small
            // tolerance for the rounding of written numbers.
            bool onSlot = false;
            for (Vector2 s : slots)
                onSlot = onSlot || (Vector2{h.x, h.y} - s).Magnitude() < 0.01f;
            EXPECT_TRUE(onSlot) << what << ": a " << ToString(p.plankType) << " hole off its slots";
            Vector2 w = HoleWorld(p, h);
            // A plank hole needs a base hole within SAME_PLACE_DISTANCE. The screws in those base
            // holes are what hold the plank, so they are counted in `pinned` on the way.
            bool lined = false;
            for (const HoleData& b : stage.holePositions)
                if ((Vector2{b.position.x, b.position.y} - w).Magnitude() <
                    LevelDatabase::SAME_PLACE_DISTANCE) {
                    lined = true;
                    pinned += b.hasScrew ? 1 : 0;
                }
            EXPECT_TRUE(lined) << what << ": a plank hole over no base hole";
        }
        EXPECT_GT(pinned, 0) << what << ": a " << ToString(p.plankType) << " starts without a screw";
        // The board is centred on the origin, so each half size bounds both sides. The bounds are
        // those of the plank after its rotation.
        Bounds b = Placement::WorldBounds(p);
        EXPECT_GE(b.min.x, -BoardSketch::HALF_WIDTH) << what;
        EXPECT_LE(b.max.x, BoardSketch::HALF_WIDTH) << what;
        EXPECT_GE(b.min.y, -BoardSketch::HALF_HEIGHT) << what;
        EXPECT_LE(b.max.y, BoardSketch::HALF_HEIGHT) << what;
    }
    // Each pair is looked at once. Planks on different layers may cross; those sharing a layer may
    // not touch the same area.
    for (size_t i = 0; i < stage.planksData.size(); ++i)
        for (size_t j = i + 1; j < stage.planksData.size(); ++j)
            if (stage.planksData[i].plankLayer == stage.planksData[j].plankLayer) {
                EXPECT_FALSE(Placement::Overlap(stage.planksData[i], stage.planksData[j])) << what;
            }
}

// Spare screws, parking holes and seed are the same for every request, so a difference between two
// results comes from the pattern, the count or the layers.
StageRequest Request(const std::string& pattern, int count, int layers) {
    StageRequest r;
    r.pattern = pattern;
    r.params.count = count;
    r.params.layers = layers;
    r.screws.spare = 2;
    r.screws.parking = 2;
    r.seed = 7;
    return r;
}

}  // namespace

TEST(LevelGen, EveryPatternWritesStagesTheLoaderAcceptsAndThatKeepTheRules) {
    int laid = 0;
    for (const Pattern& pattern : Catalogue())
        for (int count : {1, 2, 3})
            for (int layers : {2, 3, 4}) {
                StageRequest r = Request(pattern.name, count, layers);
                auto made = GenerateStage(r, {}, {}, 6);
                // Some combinations do not fit the board, which is no failure here. The count of
                // laid stages below keeps the test from passing with nothing checked.
                if (!made.stage) continue;
                ++laid;
                std::string what =
                    pattern.name + " count " + std::to_string(count) + " layers " + std::to_string(layers);
                // The smallest document the loader reads: one level with one stage. Json::array is
                // spelled out because plain braces around key and value pairs would make an
                // object.
                LevelGen::Json root{
                    {"levels", LevelGen::Json::array({LevelGen::Json{
                                   {"stages", LevelGen::Json::array({StageToJson(made.stage->stage,
                                                                                 made.stage->comment)})}}})}};
                // Declared outside the macro, which runs its statement in a scope of its own.
                LevelDatabase db;
                ASSERT_NO_THROW(db = ReadBack(FormatJson(root))) << what;
                ASSERT_EQ(db.AmountOfLevels(), 1);
                ExpectDesignRules(db.Levels()[0].stages[0], what);
            }
    // Most combinations lay; a pattern that lays nothing at all is broken.
    EXPECT_GT(laid, 40);
    // The total above could hide one pattern that fails throughout, so each has to lay at a middle
    // size as well.
    for (const Pattern& pattern : Catalogue())
        EXPECT_TRUE(GenerateStage(Request(pattern.name, 2, 3), {}, {}, 12).stage) << pattern.name;
}

TEST(LevelGen, TheSameSeedLaysTheSameStage) {
    for (const Pattern& pattern : Catalogue()) {
        StageRequest r = Request(pattern.name, 2, 3);
        std::string a, b, problem;
        // A single seed may fail to lay, so seeds 1 to 19 are tried until one gives a stage.
        for (uint64_t seed = 1; seed < 20 && a.empty(); ++seed) {
            auto first = LayStage(r, seed, problem);
            if (!first) continue;
            // Comparing the written JSON covers every field that reaches the level file.
            a = FormatJson(StageToJson(*first, ""));
            b = FormatJson(StageToJson(*LayStage(r, seed, problem), ""));
        }
        // Without this, a pattern that laid nothing would pass by comparing two empty strings.
        EXPECT_FALSE(a.empty()) << pattern.name;
        EXPECT_EQ(a, b) << pattern.name;
    }
}

// Each row breaks one rule of the sketch. The drawing calls return nothing that is looked at here;
// the refusal comes out of Finish, with the reason in Problem().
TEST(LevelGen, TheSketchRefusesBrokenLayouts) {
    struct Case {
        const char* what;
        std::function<void(BoardSketch&)> lay;
    };
    const Case cases[] = {
        {"overlap within a layer",
         [](BoardSketch& s) {
             // Both bars are on layer 0 and cross at the origin.
             s.Bar({-2, 0}, {2, 0}, 0);
             s.Bar({0, -2}, {0, 2}, 0);
         }},
        {"a bar hole between slots",
         [](BoardSketch& s) {
             // The bar is 4 long. Its end holes are in order, and the one at 0.5 is the fault.
             s.Bar({-2, 0}, {2, 0}, 0, {{-2, 0}, {0.5f, 0}, {2, 0}});
         }},
        {"a bar of no stock length",
         [](BoardSketch& s) {
             // 2.4 from end to end.
             s.Bar({-1.2f, 0}, {1.2f, 0}, 0);
         }},
        {"off the board",
         [](BoardSketch& s) {
             s.Bar({1, 0}, {4, 0}, 0);
         }},
        {"a parking hole under a plank",
         [](BoardSketch& s) {
             s.Bar({-2, 0}, {2, 0}, 0);
             // The middle of the bar, at a point where the bar is not asked to have a hole.
             s.Parking({0, 0});
         }},
        {"holes almost on top of each other",
         [](BoardSketch& s) {
             s.Bar({-2, 0}, {2, 0}, 0);
             // Its first hole is 0.3 from the other bar's hole at (-2, 0): too near to be a
             // separate hole, too far to be the same one. Layer 1 keeps the overlap rule out of
             // it.
             s.Bar({-1.7f, 0}, {-1.7f, -2}, 1);
         }},
    };
    for (const Case& c : cases) {
        // A new sketch for each row, so that a problem noted by one does not carry over.
        BoardSketch s;
        c.lay(s);
        ScrewPlan plan;
        plan.parking = 1;
        EXPECT_FALSE(s.Finish(plan, 1)) << c.what;
        EXPECT_FALSE(s.Problem().empty()) << c.what;
    }
}

TEST(LevelGen, AHoleUnderAPlankWithoutAHoleThereStartsFreeAndBlocked) {
    // A lower bar's middle hole lies under a crossing bar that has no hole there.
    BoardSketch s;
    s.Bar({-2, 0}, {2, 0}, 0, {{-2, 0}, {0, 0}, {2, 0}});
    // Holes at the two ends only, so this bar covers the lower one's middle hole at the origin.
    s.Bar({0, 2}, {0, -2}, 1, {{0, 2}, {0, -2}});
    ScrewPlan plan;
    plan.spare = 0;
    plan.parking = 1;
    auto stage = s.Finish(plan, 3);
    ASSERT_TRUE(stage) << s.Problem();
    for (const HoleData& h : stage->holePositions)
        if (h.position.x == 0 && h.position.y == 0) {
            // The hole stays in the stage, but the screw plan must pass it over: the upper bar
            // lies across it.
            EXPECT_FALSE(h.hasScrew);
        }
}

// Plans run from level 2 to level 100, which makes 99, and plans[i] is level i + 2. The first half
// is checked just for its stage count and its timer and power-up places.
TEST(LevelGen, TheSecondHalfOfTheSetPlansTightBoardsAndLongerSolutions) {
    const std::vector<LevelPlan> plans = PlanLevelSet(100, 1);
    ASSERT_EQ(plans.size(), 99u);
    int lastMinMoves = 0;
    for (const LevelPlan& plan : plans) {
        SCOPED_TRACE("level " + std::to_string(plan.number));
        EXPECT_GE(plan.stages.size(), 1u);
        EXPECT_LE(plan.stages.size(), 3u);
        // A timer on every seventh level and a power-up on every tenth, counted by level number;
        // level 70 has both.
        EXPECT_EQ(plan.timer.has_value(), plan.number % 7 == 0);
        EXPECT_EQ(!plan.powerUp.empty(), plan.number % 10 == 0);
        if (plan.number <= 50) continue;
        // No spare or parking hole to fall back on: the free holes are the covered ones.
        for (const StageRequest& r : plan.stages) {
            EXPECT_EQ(r.screws.spare, 0);
            EXPECT_EQ(r.screws.parking, 0);
        }
        // May stay level from one plan to the next but must not drop. lastMinMoves starts at 0, so
        // level 51 passes this and sets the mark for the rest.
        EXPECT_GE(plan.difficulty.minMoves, lastMinMoves);
        lastMinMoves = plan.difficulty.minMoves;
        // Dead ends are asked for from level 71 on, and in levels 51 to 70 they must not be.
        EXPECT_EQ(plan.difficulty.minDeadEnds > 0, plan.number > 70);
    }
    // After the loop lastMinMoves belongs to level 100, and plans[49] is level 51.
    EXPECT_GE(lastMinMoves, plans[49].difficulty.minMoves + 4);  // 51 against 100
}

// The key must come out equal when screws, list order, whole turns or tiny offsets differ, and
// must change with a plank's place, angle, shape or layer, or with the set of holes. Duplicate
// checks in the generator's tests rest on this.
TEST(LevelGen, ALayoutKeyTellsBoardsApartByWhatThePlayerSees) {
    // One bar at the origin over the holes at x -1 and 1, with a third hole apart at (0, 2).
    StageData base;
    base.holePositions = {HoleData({-1, 0, 0}, true), HoleData({1, 0, 0}, false), HoleData({0, 2, 0}, true)};
    PlankLevelData bar;
    bar.position = {0, 0, 0};
    bar.rotation = {0, 0, 0};
    bar.screwsPositions = {{-1, 0, 0}, {1, 0, 0}};
    base.planksData = {bar};
    struct Case {
        const char* what;
        std::function<void(StageData&)> change;
        bool same;
    };
    const std::vector<Case> cases{
        {"screws in other holes",
         [](StageData& s) { std::swap(s.holePositions[0].hasScrew, s.holePositions[1].hasScrew); }, true},
        {"holes listed in another order",
         [](StageData& s) { std::swap(s.holePositions[0], s.holePositions[2]); }, true},
        {"a plank turned a whole turn on", [](StageData& s) { s.planksData[0].rotation.z = 360; }, true},
        {"float noise", [](StageData& s) { s.planksData[0].position.x = 0.0004f; }, true},
        {"a plank moved", [](StageData& s) { s.planksData[0].position.y = 0.5f; }, false},
        {"a plank turned", [](StageData& s) { s.planksData[0].rotation.z = 90; }, false},
        {"another shape", [](StageData& s) { s.planksData[0].plankType = PlankType::Normal_size_3; }, false},
        {"another layer", [](StageData& s) { s.planksData[0].plankLayer = 1; }, false},
        {"one hole more",
         [](StageData& s) {
             s.holePositions.push_back(HoleData({0, -2, 0}, false));
         },
         false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so the changes do not add up.
        StageData changed = base;
        c.change(changed);
        EXPECT_EQ(LayoutKey(changed) == LayoutKey(base), c.same) << c.what;
    }
}

TEST(LevelGen, AFreshStageNeverRepeatsAKnownBoard) {
    // A small ladder has almost no free choice: its own seeds soon give known boards only, and the
    // generator has to vary the request to get away from them.
    const StageRequest r = Request("ladder", 2, 2);
    // Grows with each board made and is passed to the next call, which must avoid everything in
    // it.
    std::set<std::string> seen;
    int made = 0;
    // Stops early when the generator finds nothing new. That is allowed once there are three
    // boards, because a pattern this small may run out.
    for (; made < 12; ++made) {
        auto fresh = GenerateFreshStage(r, {}, {}, 6, seen);
        if (!fresh.stage) break;
        // insert() reports false for a key already in the set, which is exactly a repeated board.
        ASSERT_TRUE(seen.insert(LayoutKey(fresh.stage->stage)).second) << "board " << made << " is a repeat";
        if (made > 0) {
            // The request and its seed do not change between calls, so from the second board on
            // the generator has to meet known boards first.
            EXPECT_GT(fresh.repeats, 0);
        }
    }
    EXPECT_GE(made, 3);
}

TEST(LevelGen, RepairingASetReplacesOnlyTheRepeatedBoards) {
    // Levels 2 and 3 of a small set share a board; level 3's copy carries its own timer.
    const std::vector<LevelPlan> plans = PlanLevelSet(3, 1);
    // plans[0] is level 2, since plans begin there. Its stage serves as the board for all three
    // levels of the fixture.
    auto laid = GenerateStage(plans[0].stages[0], {}, {}, 12);
    ASSERT_TRUE(laid.stage);
    // Same board, different timer. The layout key takes no account of the timer, so this level
    // still counts as a repeat.
    StageData timed = laid.stage->stage;
    timed.timerOverride.enabled = true;
    timed.timerOverride.newValue = 75;
    auto level = [](const StageData& stage, const std::string& comment) {
        return LevelGen::Json{{"comment", comment},
                              {"stages", LevelGen::Json::array({StageToJson(stage, "ladder: as laid")})}};
    };
    LevelGen::Json root{
        {"comment", "fixture"},
        {"levels", LevelGen::Json::array({level(laid.stage->stage, "one"), level(laid.stage->stage, "two"),
                                          level(timed, "three")})}};
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tw_levelgen_repair.json";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the repair reads it.
    std::ofstream(path) << FormatJson(root);

    RepairRequest request{path.string(), 3, 1, {}, 12};
    std::string error;
    auto repaired = ReplaceRepeatedBoards(request, {}, {}, error);
    // Removed before the assertions, so a failing one does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(repaired) << error;
    // The first level keeps its board, and the two later copies get new ones.
    EXPECT_EQ(repaired->replaced, 2);
    EXPECT_EQ(repaired->left, 0);
    LevelDatabase db = ReadBack(FormatJson(repaired->levels));
    ASSERT_EQ(db.AmountOfLevels(), 3);
    EXPECT_EQ(LayoutKey(db.Levels()[0].stages[0]), LayoutKey(laid.stage->stage));
    std::set<std::string> boards;
    for (const LevelData& l : db.Levels())
        EXPECT_TRUE(boards.insert(LayoutKey(l.stages[0])).second);
    EXPECT_EQ(repaired->levels["levels"][0]["comment"], "one");
    // The replacement board takes over the timer of the level it goes into; a repair that wrote
    // only the new stage would lose the 75.
    EXPECT_TRUE(db.Levels()[2].stages[0].TimerOverrideEnabled());
    EXPECT_FLOAT_EQ(db.Levels()[2].stages[0].TimerOverride(), 75);
}

// The result lists old indexes in their new order. In the first row place 0 is fixed and the
// others, scoring 9, 5 and 7, come out as 5, 7, 9: indexes 2, 3, 1.
TEST(LevelGen, TheDifficultyOrderRisesAndKeepsFirstLevelsForOneStage) {
    struct Case {
        const char* what;
        std::vector<LevelRank> levels;
        // `fixed` is how many levels at the front stay put. `singleStageUntil` is the last place,
        // counted from 1, that prefers a one-stage level: with 3, the scores 8 and 9 go ahead of
        // the many-stage 3 and 4.
        int fixed, singleStageUntil;
        std::vector<int> order;
    };
    const std::vector<Case> cases{
        {"rising scores", {{1, 2}, {1, 9}, {1, 5}, {2, 7}}, 1, 0, {0, 2, 3, 1}},
        {"the fixed level stays though it is hardest", {{1, 20}, {1, 9}, {1, 5}}, 1, 0, {0, 2, 1}},
        {"equal scores keep their order", {{1, 2}, {2, 5}, {1, 5}, {1, 5}}, 1, 0, {0, 1, 2, 3}},
        {"early places go to one-stage levels",
         {{1, 2}, {2, 3}, {3, 4}, {1, 8}, {1, 9}},
         1,
         3,
         {0, 3, 4, 1, 2}},
        {"no one-stage level left: by score", {{1, 2}, {2, 5}, {3, 4}}, 1, 3, {0, 2, 1}},
        {"nothing fixed", {{1, 3}, {1, 1}}, 0, 0, {1, 0}},
        {"a level not measured keeps its place",
         {{1, 2}, {1, 9}, {1, 30, false}, {1, 5}, {1, 7}},
         1,
         0,
         {0, 3, 2, 4, 1}},
        {"nor does it take an early one-stage place", {{1, 2}, {2, 1, false}, {1, 8}}, 1, 3, {0, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DifficultyOrder(c.levels, c.fixed, c.singleStageUntil), c.order) << c.what;
    // One stage scores its own value. With several, the others add to it: 10, 20 and 10 give 23,
    // above the hardest stage alone but far below the sum of 40.
    EXPECT_DOUBLE_EQ(LevelScore({10}), 10);
    EXPECT_DOUBLE_EQ(LevelScore({10, 20, 10}), 23);
}

TEST(LevelGen, ReorderingASetMovesBoardsAndScriptsButNotTheRewardSchedule) {
    // The flow fixture with its levels 2 and 3 swapped: the three-stage level sits at place 2.
    const std::filesystem::path flow = std::filesystem::path(TW_SOURCE_DIR) / "tests" / "data" / "flow";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tw_levelgen_reorder";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Changes the first match only. If `from` is missing, find gives npos and replace throws, so a
    // fixture script without the expected line fails the test at once.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    LevelGen::Json levels = LevelGen::Json::parse(read(flow / "levels.json"));
    // Only the stages change places. Each level's rewards stay where they were, which is what lets
    // the checks below tell boards from rewards.
    std::swap(levels["levels"][1]["stages"], levels["levels"][2]["stages"]);
    std::ofstream(dir / "levels.json") << levels.dump();
    std::ofstream(dir / "level1.tap") << "level 1\n";
    // Scripts go with their boards, so level 3's becomes number 2 and the next line does the
    // reverse. The newlines around the text keep it to a whole line, leaving ids such as
    // map/level-3 alone.
    std::ofstream(dir / "level2.tap") << replace(read(flow / "level3.tap"), "\nlevel 3\n", "\nlevel 2\n");
    std::ofstream(dir / "level3.tap") << replace(read(flow / "level2.tap"), "\nlevel 2\n", "\nlevel 3\n");

    std::string error;
    auto result = ReorderByDifficulty({(dir / "levels.json").string(), dir.string(), 1, 2, 1}, error);
    // Everything needed later is held in `result` or read from the fixture folder, so the copy can
    // go before the assertions.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(result) << error;
    // Counted from 1: place 2 now has the board that was at place 3, and the other way round.
    EXPECT_EQ(result->from, (std::vector<int>{1, 3, 2}));
    const LevelGen::Json& out = result->levels["levels"];
    EXPECT_EQ(out[1]["stages"].size(), 1u);
    EXPECT_EQ(out[2]["stages"].size(), 3u);
    // `levels` is still the input, so this compares reward with reward at the same place although
    // the boards have moved.
    EXPECT_EQ(out[1]["powerUpsReward"], levels["levels"][1]["powerUpsReward"]);
    EXPECT_EQ(out[2]["powerUpsReward"], levels["levels"][2]["powerUpsReward"]);
    ASSERT_EQ(result->scripts.size(), 3u);
    // The one-stage level's own script, now under number 2.
    EXPECT_EQ(result->scripts[1].first, 2);
    // Renumbered to 3 above and back to 2 by the reorder, the script has to equal the fixture's to
    // the letter, so nothing but its level line may change.
    EXPECT_EQ(result->scripts[1].second, read(flow / "level2.tap"));
    EXPECT_NE(result->scripts[2].second.find("\nlevel 3\n"), std::string::npos);
}

TEST(ShippedLevels, UseEveryPlankShapeNeverRepeatABoardAndHaveASolutionScriptEach) {
    const std::filesystem::path root = TW_SOURCE_DIR;
    std::ifstream in(root / "content" / "levels.json");
    ASSERT_TRUE(in);
    nlohmann::json json = nlohmann::json::parse(in);
    LevelDatabase db = LevelDatabase::FromJson(JsonNode(json, "levels.json"));
    std::set<PlankType> used;
    for (const LevelData& level : db.Levels())
        for (const StageData& stage : level.stages)
            for (const PlankLevelData& p : stage.planksData)
                used.insert(p.plankType);
    // The loop runs over the shapes rather than the levels, so a newly added shape fails here
    // until some shipped level uses it.
    for (PlankType t : AllPlankTypes())
        EXPECT_TRUE(used.count(t)) << ToString(t) << " appears in no shipped level";
    // A board met twice reads as the game running out of ideas.
    std::map<std::string, std::string> boards;
    for (int n = 1; n <= db.AmountOfLevels(); ++n)
        for (size_t s = 0; s < db.Levels()[static_cast<size_t>(n - 1)].stages.size(); ++s) {
            std::string where = "level " + std::to_string(n) + " stage " + std::to_string(s + 1);
            // emplace leaves an existing entry alone, so on a repeat `first` points to the place
            // where the board was met before, and the message can name both.
            auto [first, fresh] =
                boards.emplace(LayoutKey(db.Levels()[static_cast<size_t>(n - 1)].stages[s]), where);
            EXPECT_TRUE(fresh) << where << " repeats the board of " << first->second;
        }
    // Checks that each file exists, not that its script solves the level.
    for (int n = 1; n <= db.AmountOfLevels(); ++n)
        EXPECT_TRUE(
            std::filesystem::exists(root / "content" / "replays" / ("level" + std::to_string(n) + ".tap")))
            << "level " << n << " has no solution script";
}

// Rebuilds each shape's offsets in the form the table uses and compares them as text, so the
// spacing and number format in the document matter too.
TEST(LevelDocs, TheHoleSlotTableMatchesTheShapes) {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/docs/levels.md");
    ASSERT_TRUE(in);
    std::map<std::string, std::string> documented;  // shape name -> offsets as written
    for (std::string line; std::getline(in, line);) {
        // Shape rows begin with a bar and a backtick; headings, rulers and prose are passed over.
        if (line.rfind("| `", 0) != 0) continue;
        const auto close = line.find('`', 3);
        const auto lastBar = line.rfind(" |");
        // The offsets are the last column: from the bar before it, plus 2 for the bar and space,
        // up to the closing bar. In "| `A` | x | [0, 0] |" lastBar is 18 and offsets 10, so 6
        // characters are taken from 12.
        const auto offsets = line.rfind("| ", lastBar - 1);
        documented[line.substr(3, close - 3)] = line.substr(offsets + 2, lastBar - offsets - 2);
    }
    for (PlankType type : AllPlankTypes()) {
        std::string expected;
        for (Vector2 s : PlankShapes::Get(type).holeSlots) {
            const auto f = [](float v) {
                // Three decimals are enough for the table: 1.23456 is written as 1.235, and the
                // stream drops trailing zeros, so 1.5 stays 1.5.
                const float r = std::round(v * 1000) / 1000;
                std::ostringstream o;
                // Negative zero equals 0 but would print as -0, so it is replaced.
                o << (r == 0 ? 0.0f : r);
                return o.str();
            };
            expected += (expected.empty() ? "" : ", ") + ("[" + f(s.x) + ", " + f(s.y) + "]");
        }
        // operator[] gives an empty string for a shape without a row, which differs from any list
        // of slots and so fails with the shape's name.
        EXPECT_EQ(documented[std::string(ToString(type))], expected) << ToString(type);
    }
}
