// The level solver on stages built in code: a one-move stage, a stage no move can start, the level check
// naming the stage it cannot prove and the layout mistakes it finds, and the rhythm of a script built from
// two stages' solutions.
#include <gtest/gtest.h>

#include <cmath>

#include "board/StageLoader.h"
#include "game/level/LevelDatabase.h"
#include "leveldata/StageData.h"
#include "tests/solver/TinyStages.h"
#include "tools/solver/BoardSim.h"
#include "tools/solver/LayoutCheck.h"
#include "tools/solver/LevelCheck.h"
#include "tools/solver/SearchFigures.h"
#include "tools/solver/SolutionScript.h"
#include "tools/solver/StageSolver.h"

using namespace Tallowick;

namespace {

using TinyStages::Bar;
StageData OneMoveStage() {
    return TinyStages::OneMove();
}
StageData NoMoveStage() {
    return TinyStages::NoMove();
}

// A bar on two screws at its ends; at 90 degrees it stands upright.
StageData Pinned(StageData s, float angle, int layer, std::vector<Platform::Vector3> extraHoles = {}) {
    // The hole positions are in the bar's own frame, one unit to each side of its centre; the
    // angle travels separately in the plank's rotation. The bar always sits at the origin, so two
    // pinned bars at different angles cross there.
    PlankLevelData p = Bar({0, 0, 0}, angle, {{-1, 0, 0}, {1, 0, 0}});
    p.plankLayer = layer;
    // Extra holes go on the plank alone. The stage gets no hole for them, so a hole beside the bar
    // changes the bar's layout without changing what holds it up.
    for (const auto& h : extraHoles)
        p.screwsPositions.push_back(h);
    // In float the cosine of 90 degrees comes out as a tiny number instead of 0, so both values
    // are rounded to put the board holes exactly at whole positions. This works for multiples of
    // 90 degrees only: at 45 degrees both would round from 0.707 to 1 and the holes would miss the
    // bar.
    const float c = std::round(std::cos(angle * Platform::DEG2RAD)),
                sn = std::round(std::sin(angle * Platform::DEG2RAD));
    // Turns each plank hole into the board hole behind it, with a screw in it. At 0 degrees the
    // holes land at (-1, 0) and (1, 0), at 90 degrees at (0, -1) and (0, 1).
    for (float x : {-1.0f, 1.0f})
        s.holePositions.push_back({{x * c, x * sn, 0}, true});
    // The stage came in by value and goes out extended, so calls can be nested. In
    // Pinned(Pinned({}, 0, 0), 90, 0) the inner call adds the flat bar as planksData[0] and the
    // outer one the upright bar as planksData[1], the order the expected messages rely on.
    s.planksData.push_back(p);
    return s;
}

StageData WithParking(StageData s) {
    // Pinned fills every board hole it adds, so without this one a screw would have nowhere to go.
    // It lies well off the origin, where the bars cross.
    s.holePositions.push_back({{-3, 4, 0}, false});
    return s;
}

SolveOptions Quick() {
    SolveOptions o;
    // The tiny stages need very few boards, so low bounds are enough, and a search that went
    // astray would end as a failed test instead of a long run.
    o.maxStates = 200;
    o.maxSeconds = 20;
    return o;
}

}  // namespace

TEST(StageSolverTest, FindsTheOneMoveThatClearsATinyStage) {
    const SolveResult r = SolveStage(OneMoveStage(), Quick());
    ASSERT_TRUE(r.solved) << r.error;
    // An ASSERT leaves the test at once, so moves[0] below is not read from an empty list.
    ASSERT_EQ(r.moves.size(), 1u);
    // The bar is centred at (0, -1.5) and turned by 90 degrees, so its hole at (1, 0) ends up at
    // (0, -0.5), right on hole 1. That screw is what holds it, and the free hole 0 at y 1.5 is the
    // one place to put it.
    EXPECT_EQ(r.moves[0].fromHole, 1);
    EXPECT_EQ(r.moves[0].toHole, 0);
    EXPECT_FLOAT_EQ(r.moves[0].from.y, -0.5f);
    EXPECT_FLOAT_EQ(r.moves[0].to.y, 1.5f);
    EXPECT_LT(r.moves[0].selectTime, r.moves[0].placeTime);
    EXPECT_GT(r.clearTime, r.moves[0].placeTime) << "the bar needs a moment to fall";
    EXPECT_EQ(r.figures.planks, 1);
    EXPECT_EQ(r.figures.screws, 1);
    // The replay starts again from the stage data, not from the solver's final board, and must
    // clear it under three different seeds, so an answer that works for one seed alone does not
    // pass.
    for (uint64_t seed : {2u, 3u, 4u})
        EXPECT_TRUE(ReplayOnBoard(OneMoveStage(), r, seed)) << "seed " << seed;
}

TEST(StageSolverTest, AStageWithoutAnyAcceptedMoveIsUnsolvableWithinItsBounds) {
    const SolveResult r = SolveStage(NoMoveStage(), Quick());
    EXPECT_FALSE(r.solved);
    // Tells a search that ran out of boards from one that ran out of states or time; only the
    // first proves that there is no solution.
    EXPECT_TRUE(r.exhausted);
    // The start is the one board there is, and it is a dead end itself, so the share of dead ends
    // is 1 of 1.
    EXPECT_EQ(r.statesExplored, 1);
    EXPECT_DOUBLE_EQ(r.deadEndShare, 1.0);
    EXPECT_TRUE(r.moves.empty());
}

// The proof behind the hint figures: "none" only where every board was seen; a proof cut short is no verdict.
TEST(ProveWayOutTest, NoneOnlyWhenEveryBoardWasSeen) {
    struct Case {
        const char* name;
        StageData stage;
        int maxStates;
        WayOut expected;
    };
    // The last two rows share the bound of one board. It is enough for the stage without a move,
    // because the start is all there is to see. The stage with one move has a further board behind
    // that move, so there the same bound must give Undecided and not None.
    const Case cases[] = {
        {"one move", OneMoveStage(), 300000, WayOut::Found},
        {"no move", NoMoveStage(), 300000, WayOut::None},
        {"no move, however short", NoMoveStage(), 1, WayOut::None},
        {"one move, cut short", OneMoveStage(), 1, WayOut::Undecided},
    };
    for (const Case& c : cases) {
        // The proof starts from a captured live board, so each case builds its own; nothing
        // carries over from the case before.
        BoardSim live;
        ASSERT_TRUE(live.Build(c.stage, 1)) << c.name;
        ProofBounds bounds;
        // Only the number of states varies between the cases; the other bounds keep their
        // defaults.
        bounds.maxStates = c.maxStates;
        EXPECT_EQ(ProveWayOut(CaptureBoard(*live.Loader()), MoveTiming{}, bounds), c.expected) << c.name;
    }
}

TEST(LevelCheckTest, ALevelWithAnUnsolvableStageFailsNamingThatStage) {
    LevelData level;
    // The solvable stage comes first, so the test also shows that the check goes on past a good
    // stage and reports the bad one alone. Index 0 and the second entry read as "level 1 stage 2"
    // in the message, which counts from 1.
    level.stages = {OneMoveStage(), NoMoveStage()};
    const LevelDatabase db({level});
    CheckOptions o;
    o.solve = Quick();
    const LevelOutcome out = LevelCheck::CheckLevel(db, 0, o);
    EXPECT_FALSE(out.passed);
    ASSERT_EQ(out.problems.size(), 1u);
    // A search inside the text, not a comparison, so the message may carry further details around
    // this part.
    EXPECT_NE(out.problems[0].find("level 1 stage 2: unsolvable: no move is possible from the start"),
              std::string::npos)
        << out.problems[0];
    // The first stage does have a solution, but a level that fails as a whole must not hand out a
    // script for part of it.
    EXPECT_TRUE(out.script.empty());
}

TEST(LayoutCheckTest, NamesTheLevelStageAndPlankOfEachMistake) {
    StageData signMistake = OneMoveStage();
    // With the bar at (0, -1.5) and 90 degrees, these holes land at (0, -2.5) and (0, -1.5). The
    // screw sits at (0, -0.5), which would need a plank hole at (1, 0), so nothing holds the bar.
    signMistake.planksData[0].screwsPositions = {{-1, 0, 0}, {0, 0, 0}};
    const struct {
        const char* what;
        StageData stage;
        std::string problem;  // empty: none
    } cases[] = {
        {"a stage that plays", OneMoveStage(), ""},
        {"a hole off its base hole", signMistake,
         "level 3 stage 2: plank 1 (planksData[0], Normal_size_2) falls at the start before any move"},
        {"two crossed bars on one layer", WithParking(Pinned(Pinned({}, 0, 0), 90, 0)),
         "level 3 stage 2: plank 1 (planksData[0], Normal_size_2) and plank 2 (planksData[1], Normal_size_2) "
         "overlap on layer 0"},
        {"two crossed bars on two layers", WithParking(Pinned(Pinned({}, 0, 0), 90, 1)), ""},
        {"a hole beside the bar", WithParking(Pinned({}, 0, 0, {{0, 1, 0}})),
         "level 3 stage 2: plank 1 (planksData[0], Normal_size_2) has a hole at [0, 1] outside the plank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 3 and the 2 are the level and stage numbers as they must appear in the messages,
        // "level 3 stage 2"; the stage itself carries neither.
        const std::vector<std::string> problems = LayoutCheck::StageProblems(c.stage, 3, 2, 1);
        if (c.problem.empty()) {
            // The streamed text is evaluated only when the check fails, and then the list has at
            // least one entry for front() to return.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << problems.front() << " / " << problems.back();
        // rfind with start position 0 can match only at the very beginning, so this tests for a
        // prefix. Whatever follows the expected text in the message is left open.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
}

TEST(LayoutCheckTest, TheFirstLevelMustLetItsFirstScrewIntoItsFirstFreeHole) {
    StageData laterHoleFree = NoMoveStage();
    // Appended after the blocked hole at (0, 0), so it is the second free hole in the list. The
    // stage then has a usable hole and must still be refused, because the first free one decides.
    laterHoleFree.holePositions.push_back({{-3, 4, 0}, false});
    const struct {
        const char* what;
        StageData stage;
        bool fits;
    } cases[] = {
        {"the first free hole takes it", OneMoveStage(), true},
        {"the only free hole lies under a plank", NoMoveStage(), false},
        {"a later free hole would take it, the first does not", laterHoleFree, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = LayoutCheck::TutorialProblems(c.stage, 1);
        EXPECT_EQ(problems.empty(), c.fits);
        if (!c.fits && !problems.empty()) {
            EXPECT_NE(problems[0].find("level 1 stage 1"), std::string::npos) << problems[0];
        }
    }
    // The check runs it on the first level only.
    LevelData level;
    level.stages = {NoMoveStage()};
    // The same stage gives no problem at index 1 in the next check, so what is reported here comes
    // from the rule for the first level and not from a layout mistake in the stage.
    EXPECT_FALSE(LayoutCheck::LevelProblems(LevelDatabase({level}), 0, 1).empty());
    EXPECT_TRUE(LayoutCheck::LevelProblems(LevelDatabase({level, level}), 1, 1).empty());
}

TEST(SolutionScriptTest, TwoStagesKeepTheirRhythmAndWaitOutTheTransition) {
    SolveResult a, b;
    a.solved = b.solved = true;
    // A move gives two taps: one on the hole it leaves at the first time, here 0.5, and one on the
    // hole it goes to at the second, here 0.8. Both times count from the start of the move's own
    // stage.
    a.moves = {{1, 0, {0, -0.5f}, {0, 1.5f}, 0.5f, 0.8f, 60}};
    a.clearTime = 2.0f;
    b.moves = {{2, 3, {1, 1}, {2, 2}, 0.6f, 0.9f, 30}, {3, 2, {2, 2}, {1, 1}, 1.5f, 1.8f, 30}};
    b.clearTime = 3.0f;
    const std::vector<SolveResult> stages{a, b};
    ScriptTiming timing;
    timing.stageGap = 2.5f;
    timing.endWait = 2.0f;
    const ReplayScript s = SolutionScript::Build(4, stages, timing);

    EXPECT_EQ(s.level, 4);
    ASSERT_EQ(s.taps.size(), 6u);
    // The first stage keeps its times. The second starts after the first one's clear time and the
    // gap, at 2.0 + 2.5 = 4.5, so its taps at 0.6, 0.9, 1.5 and 1.8 move to 5.1, 5.4, 6.0 and 6.3.
    const float expected[][3] = {{0.5f, 0, -0.5f}, {0.8f, 0, 1.5f}, {5.1f, 1, 1},
                                 {5.4f, 2, 2},     {6.0f, 2, 2},    {6.3f, 1, 1}};
    for (std::size_t i = 0; i < s.taps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.taps[i].time, expected[i][0], 1e-4);
        EXPECT_FLOAT_EQ(s.taps[i].x, expected[i][1]);
        EXPECT_FLOAT_EQ(s.taps[i].y, expected[i][2]);
    }
    // Both clear times, one gap and the final wait add up to 9.5 seconds. The gap counts between
    // stages only, not after the last.
    EXPECT_NEAR(s.Duration(), 2.0f + 2.5f + 3.0f + 2.0f, 1e-4);
    ASSERT_EQ(s.expectations.size(), 3u);
    // One "stage-complete" is expected for each stage. The count of 0 for "level-failed" is an
    // expectation too: the event must not occur during the replay.
    EXPECT_EQ(s.expectations[0].event, "stage-complete");
    EXPECT_EQ(s.expectations[0].count, 2);
    EXPECT_EQ(s.expectations[1].event, "level-complete");
    EXPECT_EQ(s.expectations[1].count, 1);
    EXPECT_EQ(s.expectations[2].event, "level-failed");
    EXPECT_EQ(s.expectations[2].count, 0);

    // What is written reads back the same.
    std::string error;
    const auto back = ReplayScript::Parse(s.ToText(), "built.tap", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->taps.size(), s.taps.size());
    // The tolerance is wider than above because the times went through decimal text on the way.
    EXPECT_NEAR(back->Duration(), s.Duration(), 1e-3);
}
