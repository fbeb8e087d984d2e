// Planks under the real physics: pins, swinging, falling, the catcher, layers, and the alignment turn.
#include <cmath>

#include "BoardFixture.h"

namespace BoardTest {

namespace {

// A bar balanced on its middle screw with a screw at each end, and free holes well clear of its fall.
void ThreeScrewBar(StageData& s) {
    // The three occupied holes repeat the hole positions of the plank below. The plank sits at the
    // origin unturned, so its local and board coordinates are equal, and each of these screws pins
    // it.
    s.holePositions = {{{-1, 0, 0}, true},  {{0, 0, 0}, true},   {{1, 0, 0}, true},
                       {{-3, 5, 0}, false}, {{-2, 5, 0}, false}, {{-1, 5, 0}, false}};
    s.planksData = {Plank(PlankType::Normal_size_2, 0, {0, 0, 0}, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}})};
}

}  // namespace

TEST_F(BoardFixture, ScrewsTakenOutOneByOneHoldSwingAndDrop) {
    ThreeScrewBar(stage);
    Load();
    // Planks() lists the built pieces, and this stage has one, so index 0 is the bar throughout
    // the test.
    PlankBehavior* plank = loader->Planks()[0];
    Rigidbody2D* rb = plank->Rigidbody();
    int completed = 0;
    LevelController::StageCompleted().Add([&] { ++completed; });

    // With one end screw gone, two pins still hold the bar. It must stay kinematic and keep its
    // pose exactly, so a full second is run to let any drift show.
    MoveScrew(ScrewAt({-1, 0}), HoleAt({-3, 5}));
    Run(1.0f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_NEAR(plank->Position().x, 0, 1e-3f);
    EXPECT_NEAR(plank->Position().y, 0, 1e-3f);
    EXPECT_NEAR(ZDegrees(plank->transform()), 0, 0.05f);

    // The middle screw is the pivot of a balanced bar: only the kick can start it turning.
    MoveScrew(ScrewAt({1, 0}), HoleAt({-2, 5}));
    // Read before any further frame is run: the body turns dynamic within the move itself, as soon
    // as a single pin is left.
    EXPECT_FALSE(rb->isKinematic());
    Frames(3);
    EXPECT_GT(std::fabs(rb->angularVelocity()), 10.0f);
    // The turn is measured by the bar's angle, and its centre must stay put meanwhile. The last
    // pin goes through the centre hole, so a moving centre would mean that the pin had given way.
    Run(0.5f);
    EXPECT_GT(std::fabs(ZDegrees(plank->transform())), 3.0f);
    EXPECT_LT(Vector2::Distance(plank->Position().XY(), {0, 0}), 0.02f) << "it turns about its last pin";
    EXPECT_EQ(LevelController::DestroyedPlanksCounter(), 0);

    // Taking the last pin marks the plank as flying at once. It is still active and uncounted at
    // this point; the counter moves only after it has come down to the catcher.
    MoveScrew(ScrewAt({0, 0}), HoleAt({-1, 5}));
    EXPECT_TRUE(plank->IsFlying());
    Run(0.3f);
    EXPECT_LT(plank->Position().y, -0.3f);
    // This run has to cover the rest of the fall and the wait between being caught and being
    // switched off, so the time is generous.
    Run(2.5f);
    EXPECT_FALSE(plank->gameObject().activeSelf());
    EXPECT_EQ(LevelController::DestroyedPlanksCounter(), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Count("plankComplete"), 1);
    // An ASSERT, since front() on an empty list would be undefined behaviour.
    ASSERT_EQ(ParticlesController::Played().size(), 1u);
    EXPECT_EQ(ParticlesController::Played().front(), "Confetti");
}

TEST_F(BoardFixture, FreePlanksWaitForTheStartThenFallAndCountOnceEach) {
    // A thin catcher: every collider of each plank both enters and leaves it.
    catcher->SetSize({60, 0.2f});
    // The only base hole is free, so the stage has no screws. The first plank has two holes and
    // the second none, yet both start unpinned.
    stage.holePositions = {{{3, 5, 0}, false}};
    stage.planksData = {Plank(PlankType::Normal_size_2, 0, {-1, 2, 0}, {{-1, 0, 0}, {1, 0, 0}}),
                        Plank(PlankType::Custom_shape_Plus, 1, {1, -2, 0}, {})};
    int completed = 0;
    LevelController::StageCompleted().Add([&] { ++completed; });
    // Passing false leaves the start delay to the test: after 0.15 s the plank must still be
    // exactly where it was placed.
    Load(false);
    Run(0.15f);
    EXPECT_FLOAT_EQ(loader->Planks()[0]->Position().y, 2.0f) << "nothing moves before physics starts";
    Run(3.0f);
    EXPECT_EQ(LevelController::DestroyedPlanksCounter(), 2);
    // Two planks are counted and two sounds played, but the stage completes once, when none is
    // left.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Count("plankComplete"), 2);
    for (PlankBehavior* p : loader->Planks())
        EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(BoardFixture, PendingRemovalIsCancelledWhenTheStageGoesDown) {
    // The two screws pin the first plank. The dot is on another layer, so that plank does not stop
    // it on its short way to the catcher.
    stage.holePositions = {{{-1, -9.7f, 0}, true}, {{1, -9.7f, 0}, true}, {{0, 0, 0}, false}};
    // Pinned just above the catcher; a plank dropped onto the catcher is caught right away.
    stage.planksData = {Plank(PlankType::Normal_size_2, 0, {0, -9.7f, 0}, {{-1, 0, 0}, {1, 0, 0}}),
                        Plank(PlankType::Custom_shape_Dot, 1, {0, -9.4f, 0}, {})};
    // LoadStage works on the StageData it is given and sorts its planks in place, so the second
    // load starts from a copy taken beforehand.
    StageData keep = stage;
    Load();
    PlankBehavior* falling = loader->Planks()[1];
    Run(0.15f);
    // Without a removal under way at this moment, the rest of the test would prove nothing.
    ASSERT_TRUE(falling->IsBeingDisabled());
    // The stage goes down between the catch and the switching off, the window in which a removal
    // left running would act on pooled pieces.
    loader->UnloadStage(false);
    stage = keep;
    // The second plank lands above the catcher this time, pinned, and must stay.
    stage.planksData[1] = Plank(PlankType::Normal_size_1, 1, {0, 3, 0}, {{-0.5f, 0, 0}, {0.5f, 0, 0}});
    // The new plank is centred on (0, 3) with holes 0.5 to each side, so these two screws sit at 0
    // - 0.5 and 0 + 0.5 and pin it at both ends.
    stage.holePositions.push_back({{-0.5f, 3, 0}, true});
    stage.holePositions.push_back({{0.5f, 3, 0}, true});
    Load();
    // Long enough for a surviving removal to run out. The dot is not in this stage, so the sound
    // count below covers it and the flags cover the planks that are.
    Run(0.5f);
    for (PlankBehavior* p : loader->Planks()) {
        EXPECT_TRUE(p->gameObject().activeSelf());
        EXPECT_FALSE(p->IsBeingDisabled());
    }
    EXPECT_EQ(Count("plankComplete"), 0);
}

TEST_F(BoardFixture, PlanksOfOneLayerCollideAndOfTwoLayersPassThrough) {
    struct Case {
        int upperLayer;
        bool resting;
    };
    // The lower plank is pinned on layer 0 in both cases and only the dot's layer changes. On
    // layer 0 it comes to rest above the bar; on layer 1 it drops through.
    for (Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.upperLayer);
        loader->UnloadStage(false);
        stage.holePositions = {{{-1, 0, 0}, true}, {{1, 0, 0}, true}};
        stage.planksData = {Plank(PlankType::Normal_size_2, 0, {0, 0, 0}, {{-1, 0, 0}, {1, 0, 0}}),
                            Plank(PlankType::Custom_shape_Dot, c.upperLayer, {0, 1.2f, 0}, {})};
        Load();
        Run(1.0f);
        // Planks() is sorted by layer. The dot is last for layer 1, and for two equal layers the
        // test relies on the order of planksData being kept.
        PlankBehavior* upper = loader->Planks()[1];
        if (c.resting)
            EXPECT_GT(upper->Position().y, 0.5f);
        else
            EXPECT_LT(upper->Position().y, -2.0f);
    }
}

TEST_F(BoardFixture, ScrewIntoTheSecondHoleOfASwingingPlankTurnsItIntoPlace) {
    stage.holePositions = {{{-1.5f, 0, 0}, true}, {{1.5f, 0, 0}, true}, {{-3, 5, 0}, false}};
    stage.planksData = {Plank(PlankType::Normal_size_3, 0, {0, 0, 0}, {{-1.5f, 0, 0}, {1.5f, 0, 0}})};
    Load();
    PlankBehavior* plank = loader->Planks()[0];
    // Holes() follows the order of screwsPositions: index 0 is the left hole at x -1.5, which
    // keeps its screw and becomes the pivot.
    PlankHoleBehavior* pivot = plank->Holes()[0];
    PlankHoleBehavior* free = plank->Holes()[1];
    BaseHoleBehavior* target = HoleAt({1.5f, 0});
    ScrewBehavior* screw = ScrewAt({1.5f, 0});
    MoveScrew(screw, HoleAt({-3, 5}));
    Run(0.5f);
    // The plank has to be clearly out of place first, or the alignment below would pass without
    // turning anything.
    ASSERT_GT(Vector2::Distance(free->Position().XY(), target->Position().XY()), 0.3f) << "it swung away";

    screw->Select();
    // Both holes are handed over directly. They are too far apart to count as lined up for a tap,
    // and closing that gap is the job of ChangeHoles.
    HoleBehavior* holes[] = {free, target};
    screw->ChangeHoles(holes);
    // No frame runs between the call and this check, so the whole turn must be finished when
    // ChangeHoles returns.
    EXPECT_LT(Vector2::Distance(free->Position().XY(), target->Position().XY()), 0.02f);
    EXPECT_LT(Vector2::Distance(pivot->Position().XY(), {-1.5f, 0}), 0.03f) << "the turn is about the pivot";
    EXPECT_GT(plank->LastAlignmentSteps(), 0);
    // Staying strictly under the limit shows that the turn ended because the holes met, not
    // because it ran out of steps.
    EXPECT_LT(plank->LastAlignmentSteps(), PlankBehavior::ALIGN_MAX_STEPS);
    Run(1.0f);
    EXPECT_LT(Vector2::Distance(free->Position().XY(), target->Position().XY()), 0.05f) << "two pins hold it";
}

}  // namespace BoardTest
