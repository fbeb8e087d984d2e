// The hint: its answers on small boards (a move, no way out, a budget too short, no board), its worker
// (an answer once, a cancelled search gives none, a restart drops the first), and hints followed on the
// live board clearing shipped stages.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board/StageLoader.h"
#include "boardsim/BoardHintSearch.h"
#include "boardsim/BoardSnapshot.h"
#include "game/level/LevelDatabase.h"
#include "leveldata/StageData.h"
#include "tests/solver/TinyStages.h"
#include "startup/HeadlessBoard.h"
#include "tools/solver/BoardSim.h"
#include "tools/solver/StageSolver.h"

using namespace Tallowick;

namespace {

StageData OneMoveStage() {
    return TinyStages::OneMove();
}
StageData NoMoveStage() {
    return TinyStages::NoMove();
}

const StageData& ShippedStage(int level, int stage) {
    static const LevelDatabase db = [] {
        LevelDatabase d;
        EXPECT_TRUE(LevelDatabase::Load(LevelDatabase::FILE_NAME, d));
        return d;
    }();
    return db.Levels().at(static_cast<std::size_t>(level - 1)).stages.at(static_cast<std::size_t>(stage));
}

BoardSnapshot Built(BoardSim& live, const StageData& stage) {
    EXPECT_TRUE(live.Build(stage, 1));
    live.Frames(30);
    return CaptureBoard(*live.Loader());
}

std::optional<Hint> AwaitAnswer(IHintSearch& search, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (auto h = search.Poll()) return h;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

}  // namespace

TEST(HintSearchTest, AnswersAMoveNoWayOutOutOfTimeOrFailed) {
    // A line kept from an earlier test's hint on the same stage would answer without a search.
    BoardHintSearch::ForgetKeptLines();
    BoardSim live;
    const Hint move = BoardHintSearch::Find(Built(live, OneMoveStage()), 5);
    EXPECT_EQ(move.kind, Hint::Kind::Move);
    EXPECT_EQ(move.fromHole, 1);
    EXPECT_EQ(move.toHole, 0);
    EXPECT_GE(move.statesExplored, 2);

    EXPECT_EQ(BoardHintSearch::Find(Built(live, NoMoveStage()), 5).kind, Hint::Kind::NoWayOut);
    EXPECT_EQ(BoardHintSearch::Find(Built(live, ShippedStage(71, 2)), 0).kind, Hint::Kind::OutOfTime);
    EXPECT_EQ(BoardHintSearch::Find(BoardSnapshot{}, 5).kind, Hint::Kind::Failed);
}

TEST(HintSearchTest, AHintSendsThePlayerBackToABoardAnsweredBeforeOnlyWhenNoOtherMoveIsLeft) {
    // Each board after one move from the start answered first, as a player going back and forth meets them;
    // the hint on the start then avoids those boards while a move to another one is left.
    const StageData stage = TinyStages::TwoScrews();
    const std::vector<std::pair<int, int>> moves{{0, 2}, {0, 3}, {1, 2}, {1, 3}};
    for (std::size_t answered : {std::size_t{1}, std::size_t{3}, moves.size()}) {
        SCOPED_TRACE(testing::Message() << answered << " boards answered before");
        BoardHintSearch::ForgetKeptLines();
        BoardSim live;
        for (std::size_t i = 0; i < answered; ++i) {
            Built(live, stage);
            ASSERT_TRUE(PlayOnBoard(live, MoveTiming{}, moves[i].first, moves[i].second));
            ASSERT_EQ(BoardHintSearch::Find(CaptureBoard(*live.Loader()), 5).kind, Hint::Kind::Move);
        }
        const Hint h = BoardHintSearch::Find(Built(live, stage), 5);
        ASSERT_EQ(h.kind, Hint::Kind::Move);
        const auto move = std::find(moves.begin(), moves.end(), std::pair{h.fromHole, h.toHole});
        ASSERT_NE(move, moves.end());
        if (answered < moves.size()) {
            EXPECT_GE(static_cast<std::size_t>(move - moves.begin()), answered);
        }
    }
}

TEST(HintSearchTest, TheWorkerAnswersOnceAndDropsWhatIsCancelledOrRestarted) {
    BoardSim live;
    Built(live, OneMoveStage());
    const StageData stage = OneMoveStage();
    BoardHintSearch search;
    EXPECT_FALSE(search.Searching());
    EXPECT_FALSE(search.Poll());

    ASSERT_TRUE(search.Start(*live.Loader(), stage, 5));
    EXPECT_TRUE(search.Searching());
    const auto answer = AwaitAnswer(search, 10);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, Hint::Kind::Move);
    EXPECT_FALSE(search.Searching());
    EXPECT_FALSE(search.Poll());

    ASSERT_TRUE(search.Start(*live.Loader(), stage, 5));
    search.Cancel();
    EXPECT_FALSE(search.Searching());
    EXPECT_FALSE(AwaitAnswer(search, 0.3));

    // A second start drops the first: one answer comes, for the board as the second start read it.
    ASSERT_TRUE(search.Start(*live.Loader(), stage, 5));
    ASSERT_TRUE(search.Start(*live.Loader(), stage, 5));
    EXPECT_TRUE(AwaitAnswer(search, 10));
    EXPECT_FALSE(AwaitAnswer(search, 0.3));

    live.TearDown();
    HeadlessBoard bare;
    EXPECT_FALSE(search.Start(*bare.loader, stage, 5));
    EXPECT_FALSE(search.Searching());
}

TEST(HintSearchTest, FollowingHintsOnTheLiveBoardClearsShippedStages) {
    for (auto [level, stage] : {std::pair{5, 0}, {33, 1}, {60, 0}}) {
        SCOPED_TRACE(testing::Message() << "level " << level << " stage " << stage);
        BoardSim live;
        Built(live, ShippedStage(level, stage));
        for (int move = 0; move < 40 && !live.StageComplete(); ++move) {
            const Hint h = BoardHintSearch::Find(CaptureBoard(*live.Loader()), 5);
            ASSERT_EQ(h.kind, Hint::Kind::Move);
            live.Settle(1, 240);
            live.Tap(live.HolePosition(h.fromHole));
            live.Frames(17);
            live.Tap(live.HolePosition(h.toHole));
            ASSERT_TRUE(live.HoleHasScrew(h.toHole));
            live.Settle(24, 240);
        }
        EXPECT_TRUE(live.StageComplete());
    }
}
