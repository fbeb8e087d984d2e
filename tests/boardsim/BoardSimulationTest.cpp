// The board simulation against the live board it stands for: the same moves accepted on shipped stages,
// the same outcome of a move, a snapshot that restores to the same board, lines found on it that clear
// the live board, several simulations at once on threads giving what one gives alone, a swing that covers
// every free hole for a moment, a screw moved clear of a swing as a wait without a move, a screw's moves
// made on the board of its first, a stage that clears after a line's last wait, the wait for the planks
// at rest to fall asleep, a line played again with the pushes it was found with, and a search that ends
// on a board a line is known to clear from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "board/StageLoader.h"
#include "boardsim/BoardRules.h"
#include "boardsim/BoardSearch.h"
#include "boardsim/BoardSimulation.h"
#include "boardsim/BoardSnapshot.h"
#include "game/level/LevelDatabase.h"
#include "leveldata/StageData.h"
#include "tools/solver/BoardSim.h"
#include "tests/solver/TinyStages.h"
#include "tools/solver/StageSolver.h"

using namespace Tallowick;

namespace {

const LevelDatabase& Shipped() {
    static const LevelDatabase db = [] {
        LevelDatabase d;
        EXPECT_TRUE(LevelDatabase::Load(LevelDatabase::FILE_NAME, d));
        return d;
    }();
    return db;
}

const StageData& ShippedStage(int level, int stage) {
    return Shipped().Levels().at(static_cast<std::size_t>(level - 1)).stages.at(static_cast<std::size_t>(stage));
}

// The live board built and settled as the solver starts it, and its snapshot.
BoardSnapshot SettledStart(BoardSim& live, const StageData& stage, uint64_t seed = 1) {
    EXPECT_TRUE(live.Build(stage, seed));
    const MoveTiming t;
    live.Settle(ToFrames(t.firstMove), ToFrames(t.maxSettle));
    return CaptureBoard(*live.Loader());
}

struct StageCase {
    int level, stage;
};
const StageCase STAGES[] = {{1, 0}, {2, 0}, {5, 0}, {12, 1}, {33, 0}, {60, 1}, {71, 2}};

}  // namespace

TEST(BoardSimulationTest, AcceptsTheMovesTheLiveBoardAcceptsOnShippedStages) {
    for (const StageCase& c : STAGES) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " stage " << c.stage);
        BoardSim live;
        const BoardSnapshot start = SettledStart(live, ShippedStage(c.level, c.stage));
        BoardSimulation sim;
        ASSERT_TRUE(sim.Restore(start));
        EXPECT_EQ(sim.CandidateMoves(), live.CandidateMoves());
        EXPECT_EQ(sim.PlanksLeft(), live.PlanksLeft());
        EXPECT_EQ(sim.Key(), live.State().key);
    }
}

TEST(BoardSimulationTest, ARestoredSnapshotIsTheSameBoardAndPlaysOnTheSame) {
    BoardSim live;
    const BoardSnapshot start = SettledStart(live, ShippedStage(12, 1));
    BoardSimulation a, b;
    ASSERT_TRUE(a.Restore(start));
    const auto moves = a.CandidateMoves();
    ASSERT_FALSE(moves.empty());
    SearchStep step{moves.front().first, moves.front().second, 0};
    ASSERT_TRUE(PlayMove(a, MoveTiming{}, step, true));
    const BoardSnapshot mid = a.Snapshot();
    ASSERT_TRUE(b.Restore(mid));
    EXPECT_EQ(b.Key(), a.Key());
    EXPECT_EQ(BoardSimulation::KeyOf(mid), a.Key());
    EXPECT_EQ(b.CandidateMoves(), a.CandidateMoves());
    EXPECT_EQ(b.Snapshot().planks.size(), mid.planks.size());
    EXPECT_FALSE(b.Restore(BoardSnapshot{}));
}

TEST(BoardSimulationTest, LinesFoundOnTheSimulationClearTheLiveBoard) {
    for (const StageCase& c : STAGES) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " stage " << c.stage);
        const StageData& stage = ShippedStage(c.level, c.stage);
        BoardSim live;
        const BoardSnapshot start = SettledStart(live, stage);
        SearchOptions o;
        o.maxSeconds = 20;
        const SearchResult found = SearchBoard({&start, 1}, o);
        ASSERT_TRUE(found.solved);
        // The same line, move by move with the same rhythm, on the live board.
        for (SearchStep s : found.path) {
            ASSERT_TRUE(live.HoleHasScrew(s.from));
            live.Tap(live.HolePosition(s.from));
            live.Frames(ToFrames(MoveTiming{}.selectGap) - 1);
            live.Tap(live.HolePosition(s.to));
            ASSERT_TRUE(live.HoleHasScrew(s.to)) << s.from << " -> " << s.to;
            live.Frames(s.waitFrames);
        }
        for (int i = 0; i < 240 && !live.StageComplete(); ++i)
            live.Frames(1);
        EXPECT_TRUE(live.StageComplete());
    }
}

TEST(BoardSimulationTest, SimulationsOnThreadsGiveWhatOneGivesAlone) {
    BoardSim live;
    const BoardSnapshot start = SettledStart(live, ShippedStage(33, 0));
    SearchOptions o;
    o.maxStates = 60;
    o.maxSeconds = 30;
    const SearchResult alone = SearchBoard({&start, 1}, o);
    std::vector<SearchResult> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&r, &start, &o] { r = SearchBoard({&start, 1}, o); });
    for (auto& t : threads)
        t.join();
    for (const SearchResult& r : results) {
        EXPECT_EQ(r.statesExplored, alone.statesExplored);
        EXPECT_EQ(r.movesTried, alone.movesTried);
        ASSERT_EQ(r.path.size(), alone.path.size());
        for (std::size_t i = 0; i < r.path.size(); ++i)
            EXPECT_EQ(r.path[i].waitFrames, alone.path[i].waitFrames);
    }
}

TEST(BoardSimulationTest, AForcedPushSwingsThePlankItsWayWhateverTheSeed) {
    // An upright bar on two screws; the lower goes and the bar swings only by its push.
    StageData stage;
    stage.holePositions = {{{0, 0, 0}, true}, {{0, -2, 0}, true}, {{3, 3, 0}, false}};
    stage.planksData = {TinyStages::Bar({0, -1, 0}, 90, {{1, 0, 0}, {-1, 0, 0}})};
    BoardSim live;
    const BoardSnapshot start = SettledStart(live, stage);
    const auto swing = [&](int sign, uint64_t seed) {
        BoardSimulation sim(seed);
        EXPECT_TRUE(sim.Restore(start));
        sim.ForcePush(sign);
        sim.Step(19);
        EXPECT_TRUE(sim.Move(1, 2));
        sim.Step(10);
        const BoardSnapshot after = sim.Snapshot();
        EXPECT_EQ(after.planks.size(), 1u);
        return after.planks.empty() ? 0.0f : after.planks.front().angularVelocity;
    };
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        EXPECT_GT(swing(1, seed), 0.0f);
        EXPECT_LT(swing(-1, seed), 0.0f);
    }
}

TEST(BoardSimulationTest, ABoardWhoseSwingCoversEveryFreeHoleWaitsForOneToClear) {
    // Level 97, stage 3: after these moves a plank swings on one screw over every free hole.
    BoardSim live;
    BoardSimulation sim;
    ASSERT_TRUE(sim.Restore(SettledStart(live, ShippedStage(97, 2))));
    const MoveTiming t;
    for (auto [from, to] : {std::pair{4, 0}, {12, 13}, {3, 4}, {11, 3}, {2, 12}}) {
        SearchStep step{from, to, 0};
        ASSERT_TRUE(PlayMove(sim, t, step, true)) << from << " -> " << to;
    }
    sim.Settle(0, ToFrames(t.maxSettle));
    const BoardSnapshot swinging = sim.Snapshot();
    EXPECT_GT(FramesUntilMove(swinging, t), 0);
    SearchOptions o;
    o.maxSeconds = 20;
    const SearchResult found = SearchBoard({&swinging, 1}, o);
    EXPECT_TRUE(found.solved);
    EXPECT_GT(found.startWaitFrames, 0);
}

TEST(BoardSimulationTest, AScrewMovedClearOfASwingGivesTheBoardOfAWaitWithoutAMove) {
    // The search makes such a move on the board a wait without a move leaves; it must be the board the
    // move itself leaves. Level 23, stage 3: after these moves a plank swings on one screw.
    for (const MoveTiming t : {MoveTiming{}, MoveTiming{.untilAsleep = true}}) {
        BoardSim live;
        BoardSimulation sim;
        ASSERT_TRUE(sim.Restore(SettledStart(live, ShippedStage(23, 2))));
        for (auto [from, to] : {std::pair{5, 0}, {2, 1}}) {
            SearchStep step{from, to, 0};
            ASSERT_TRUE(PlayMove(sim, t, step, true)) << from << " -> " << to;
        }
        ASSERT_FALSE(sim.IsAtRest());
        const BoardSnapshot swinging = sim.Snapshot();
        BoardSimulation still;
        ASSERT_TRUE(still.Restore(swinging));
        still.WatchHoles(swinging.layout->screwRadius + 0.25f);
        still.PassMove();
        SearchStep wait;
        WaitAfterMove(still, t, wait, true);
        int clear = 0, near = 0;
        for (auto [from, to] : sim.CandidateMoves()) {
            if (!sim.ScrewPinsNothing(from) || !sim.HoleIsBare(to)) continue;
            if (still.HoleApproached(from) || still.HoleApproached(to)) {
                ++near;
                continue;
            }
            ++clear;
            BoardSimulation moved;
            ASSERT_TRUE(moved.Restore(swinging));
            ASSERT_TRUE(moved.Move(from, to));
            SearchStep step{from, to, 0};
            WaitAfterMove(moved, t, step, true);
            EXPECT_EQ(step.waitFrames, wait.waitFrames);
            BoardSnapshot expected = still.Snapshot();
            for (ScrewPlace& s : expected.screws)
                if (s.baseHole == from) s.baseHole = to;
            EXPECT_EQ(moved.Key(), BoardSimulation::KeyOf(expected)) << from << " -> " << to;
        }
        EXPECT_GT(clear, 0);
        EXPECT_GT(near, 0);
    }
}

TEST(BoardSimulationTest, ScrewsMovedToHolesNoPlankComesNearLeaveTheBoardOneSuchMoveLeaves) {
    // The search makes a screw's other moves on the board its first move to a bare hole leaves, when no
    // swing was pushed and no plank came near either hole. Level 39, stage 2: screws that let planks
    // fall, on the start and after a few moves.
    MoveTiming t;
    t.untilAsleep = true;
    BoardSim live;
    BoardSimulation sim;
    ASSERT_TRUE(sim.Restore(SettledStart(live, ShippedStage(39, 1))));
    int compared = 0;
    for (auto [from, to] : {std::pair{3, 9}, {5, 0}, {2, 1}, {0, 0}}) {
        sim.Step(ToFrames(t.selectGap) + 1);
        const BoardSnapshot board = sim.Snapshot();
        const auto moves = sim.CandidateMoves();
        for (int screw = 0; screw < sim.HoleCount(); ++screw) {
            if (!sim.HoleHasScrew(screw) || sim.ScrewPinsNothing(screw)) continue;
            std::vector<int> holes;
            for (auto [f, h] : moves)
                if (f == screw && sim.HoleIsBare(h)) holes.push_back(h);
            if (holes.size() < 2) continue;
            BoardSimulation first;
            ASSERT_TRUE(first.Restore(board));
            first.WatchHoles(board.layout->screwRadius + 0.25f);
            ASSERT_TRUE(first.Move(screw, holes[0]));
            SearchStep wait;
            WaitAfterMove(first, t, wait, true);
            if (first.PushesGiven() > 0 || first.HoleApproached(holes[0])) continue;
            for (std::size_t k = 1; k < holes.size(); ++k) {
                if (first.HoleApproached(holes[k])) continue;
                BoardSimulation other(7);
                ASSERT_TRUE(other.Restore(board));
                ASSERT_TRUE(other.Move(screw, holes[k]));
                SearchStep step;
                WaitAfterMove(other, t, step, true);
                BoardSnapshot expected = first.Snapshot();
                for (ScrewPlace& s : expected.screws)
                    if (s.baseHole == holes[0]) s.baseHole = holes[k];
                EXPECT_EQ(step.waitFrames, wait.waitFrames);
                EXPECT_EQ(other.Key(), BoardSimulation::KeyOf(expected)) << screw << " -> " << holes[k];
                ++compared;
            }
        }
        if (from == to) break;
        SearchStep step{from, to, 0};
        ASSERT_TRUE(sim.Move(from, to)) << from << " -> " << to;
        WaitAfterMove(sim, t, step, true);
    }
    EXPECT_GT(compared, 0);
}

TEST(BoardSimulationTest, AStageThatClearsAfterTheLastWaitIsFoundCleared) {
    // Level 39, stage 2, after two moves: the line's last plank is still falling when its move's wait
    // ends and reaches the catcher before the next tap. That board is the end of the line, not a board
    // without planks to go on moving screws on.
    const MoveTiming t;
    BoardSim live;
    SettledStart(live, ShippedStage(39, 1));
    for (auto [from, to] : {std::pair{4, 10}, {7, 8}})
        ASSERT_TRUE(PlayOnBoard(live, t, from, to));
    MoveTiming hint = t;
    hint.untilAsleep = true;
    BoardSimulation sim;
    ASSERT_TRUE(sim.Restore(CaptureBoard(*live.Loader())));
    if (!sim.IsAtRest()) sim.Settle(0, ToFrames(hint.readSettle));
    sim.SleepResting();
    const BoardSnapshot start = sim.Snapshot();
    SearchOptions o;
    o.maxStates = 1500;
    o.maxSeconds = 60;
    o.timing = hint;
    const SearchResult found = SearchBoard({&start, 1}, o);
    ASSERT_TRUE(found.solved);
    ASSERT_FALSE(found.path.empty());
    BoardSimulation again;
    ASSERT_TRUE(again.Restore(start));
    for (std::size_t i = 0; i < found.path.size(); ++i) {
        EXPECT_FALSE(again.StageComplete()) << "cleared before move " << i;
        SearchStep s = found.path[i];
        ASSERT_TRUE(PlayMove(again, hint, s, false));
    }
    again.Step(ToFrames(hint.selectGap) + 1);
    EXPECT_TRUE(again.StageComplete());
}

TEST(BoardSimulationTest, AMoveForAPlayerWhoReadsTheHintWaitsForThePlanksAtRestToSleep) {
    // A plank at rest but awake falls when the screw under it leaves, one asleep stays: a line is only
    // right for the player if every plank at rest is asleep by the next move, and its waits replay that.
    BoardSim live;
    const BoardSnapshot start = SettledStart(live, ShippedStage(93, 1));
    MoveTiming t;
    t.untilAsleep = true;
    BoardSimulation a, b;
    ASSERT_TRUE(a.Restore(start));
    ASSERT_TRUE(b.Restore(start));
    int moved = 0;
    for (; moved < 3; ++moved) {
        const auto moves = a.CandidateMoves();
        if (moves.empty() || a.StageComplete()) break;
        SearchStep step{moves.front().first, moves.front().second, 0};
        ASSERT_TRUE(PlayMove(a, t, step, true));
        ASSERT_TRUE(PlayMove(b, t, step, false));
        EXPECT_EQ(b.Key(), a.Key());
        for (const PlankPose& p : a.Snapshot().planks) {
            const bool atRest = p.velocity.Magnitude() <= BoardRules::REST_SPEED &&
                                std::fabs(p.angularVelocity * Platform::RAD2DEG) <= BoardRules::REST_TURN;
            EXPECT_TRUE(p.asleep || p.kinematic || !atRest) << "plank " << p.plank << " after move " << moved;
        }
    }
    EXPECT_GT(moved, 0);
}

TEST(BoardSimulationTest, ALineFoundPlaysAgainInOneWorldWithThePushesItWasFoundWith) {
    // The search reaches each board by a restore and one move, each under a generator of its own; the hint
    // plays a kept line again from the start in one world, where only the pushes it recorded give the same
    // swings, whatever that world's generator says.
    MoveTiming t;
    t.untilAsleep = true;
    for (const StageCase& c : {StageCase{33, 0}, StageCase{60, 1}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " stage " << c.stage);
        BoardSim live;
        const BoardSnapshot start = SettledStart(live, ShippedStage(c.level, c.stage));
        SearchOptions o;
        o.maxSeconds = 20;
        o.timing = t;
        const SearchResult found = SearchBoard({&start, 1}, o);
        ASSERT_TRUE(found.solved);
        int pushes = 0;
        for (const SearchStep& s : found.path)
            pushes += s.pushes;
        EXPECT_GT(pushes, 0);
        for (uint64_t seed : {7u, 8u}) {
            BoardSimulation sim(seed);
            ASSERT_TRUE(sim.Restore(start));
            for (const SearchStep& s : found.path) {
                SearchStep again = s;
                sim.ScriptPushes(s.pushSigns, s.pushes);
                ASSERT_TRUE(PlayMove(sim, t, again, true)) << s.from << " -> " << s.to;
                EXPECT_EQ(again.pushes, s.pushes);
                EXPECT_EQ(again.pushSigns, s.pushSigns);
            }
            EXPECT_TRUE(sim.StageComplete());
        }
    }
}

TEST(BoardSimulationTest, ASearchEndsOnABoardALineIsKnownToClearFromWithThePathToIt) {
    BoardSim live;
    const BoardSnapshot start = SettledStart(live, TinyStages::TwoScrews());
    SearchOptions o;
    o.maxSeconds = 20;
    const SearchResult whole = SearchBoard({&start, 1}, o);
    ASSERT_TRUE(whole.solved);
    EXPECT_EQ(whole.knownAt, -1);
    ASSERT_EQ(whole.path.size(), 2u);
    // The board after the first move of that line, by its screws: known, the search stops there.
    const int from = whole.path.front().from, to = whole.path.front().to;
    o.known = [from, to](const std::vector<int>& key) {
        const auto split = std::find(key.begin(), key.end(), -1);
        std::vector<int> screws(key.begin(), split);
        return screws == std::vector<int>{std::min(1 - from, to), std::max(1 - from, to)} ? 7 : -1;
    };
    const SearchResult known = SearchBoard({&start, 1}, o);
    ASSERT_TRUE(known.solved);
    EXPECT_EQ(known.knownAt, 7);
    ASSERT_EQ(known.path.size(), 1u);
    EXPECT_EQ(known.path.front().from, from);
    EXPECT_EQ(known.path.front().to, to);
}
