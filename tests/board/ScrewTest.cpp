// Screw selection, its flight, and taking it out for good.
#include "BoardFixture.h"
#include "platform/anim/Animator.h"

namespace BoardTest {

namespace {
// All three spots lie 4 units above or below the plank at y 0, so no tap on them meets it.
const Vector3 A{-2, 4, 0};
const Vector3 B{2, 4, 0};
const Vector3 FREE{0, -4, 0};
}  // namespace

class ScrewFixture : public BoardFixture {
protected:
    // The base fixture goes first because the stage is built on what it sets up. A and B hold
    // loose screws with no plank under them, while the screws at x 0 and 1 pin the plank: its
    // centre 0.5 minus and plus 0.5. The sounds are cleared last so that each test counts only its
    // own.
    void SetUp() override {
        BoardFixture::SetUp();
        stage.holePositions = {{A, true}, {B, true}, {FREE, false}, {{0, 0, 0}, true}, {{1, 0, 0}, true}};
        stage.planksData = {Plank(PlankType::Normal_size_1, 0, {0.5f, 0, 0}, {{-0.5f, 0, 0}, {0.5f, 0, 0}})};
        Load();
        a = ScrewAt(A.XY());
        b = ScrewAt(B.XY());
        sounds.clear();
    }
    ScrewBehavior* a = nullptr;
    ScrewBehavior* b = nullptr;
};

TEST_F(ScrewFixture, SelectingAnotherScrewScrewsTheFirstBackIn) {
    Tap(A);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), a);
    Tap(B);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), b);
    // The order matters: the first screw is placed back before the second is picked, so two screws
    // are not out together.
    EXPECT_EQ(sounds, (std::vector<std::string>{"screwPick", "screwPlace", "screwPick"}));
    // The animator states are read a couple of frames after the tap, not straight after it.
    Frames(2);
    EXPECT_TRUE(a->Animator()->IsInState("Screw In"));
    EXPECT_TRUE(b->Animator()->IsInState("Unscrew"));
    // A second tap on the selected screw puts it back and leaves nothing selected.
    Tap(B);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    Run(0.5f);
    EXPECT_EQ(b->Visuals()->gameObject().FindChild("Body")->transform().localScale(), Vector3::One())
        << "settled at rest";
}

TEST_F(ScrewFixture, TapsDuringTheFlightAreIgnoredAndTheFlightEndsInPlace) {
    Tap(A);
    Tap(FREE);
    ASSERT_TRUE(a->IsFlying());
    EXPECT_EQ(a->Position().XY(), FREE.XY()) << "the piece jumps; only its visual part flies";
    // Read before time is run, while the visual part has yet to leave its starting point.
    const Vector3 v = a->Visuals()->position();
    EXPECT_LT(Vector2::Distance(v.XY(), A.XY()), 0.01f) << "the visual part starts where the screw was";
    // This tap lands on the hole the screw is flying to. It must neither deselect the screw nor
    // start another placing, hence the single screwPlace below.
    Tap(FREE);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), a);
    Run(0.25f);
    EXPECT_FALSE(a->IsFlying());
    EXPECT_EQ(a->Visuals()->localPosition(), a->VisualsRestPosition());
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    EXPECT_EQ(Count("screwPlace"), 1);
}

TEST_F(ScrewFixture, AScrewSelectedDuringAnotherFlightStaysSelected) {
    Tap(A);
    Tap(FREE);
    Tap(B);
    ASSERT_EQ(ScrewBehavior::SelectedScrew(), b);
    // Longer than the 0.25 s in which the flight of the test above ends, so the end of this flight
    // has been handled.
    Run(0.3f);
    EXPECT_FALSE(a->IsFlying());
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), b) << "the flight's end screws in only the screw that flew";
}

TEST_F(ScrewFixture, PowerUpRemovalFreesItsHolesAfterTheAnimation) {
    ScrewBehavior* pin = ScrewAt({0, 0});
    PlankBehavior* plank = loader->Planks()[0];
    // Selected first, so the last check can show that the removal also clears the selection.
    pin->Select();
    pin->UnscrewAndDiscard();
    Run(0.2f);
    EXPECT_TRUE(pin->gameObject().activeSelf()) << "still animating";
    // The plank still counts both pins while the screw animates; base hole and plank hole are
    // freed together with the piece at the end.
    EXPECT_EQ(plank->OccupiedHoles(), 2);
    Run(0.5f);
    EXPECT_FALSE(pin->gameObject().activeSelf());
    EXPECT_FALSE(HoleAt({0, 0})->IsActive());
    EXPECT_EQ(plank->OccupiedHoles(), 1);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr) << "a removed screw is no longer the selection";
}

TEST_F(ScrewFixture, HighlightShowsOnTheShadowAndPulses) {
    // A changed copy becomes the current data. That is shared state, so Reset at the end keeps it
    // from reaching other tests.
    GameData breathing;
    breathing.highlightBreathingEffect = true;  // off by default
    GameData::SetCurrent(breathing);
    const GameData& gd = GameData::Current();
    a->Highlight();
    // Checked before any frame, when the shadow has its full highlight size and the pulse has not
    // begun.
    EXPECT_EQ(a->Shadow()->transform().localScale(), Vector3::One() * gd.highlightSizeMultiplier);
    Run(0.4f);
    EXPECT_GT(a->HighlightBreathingState(), 0.0f);
    EXPECT_LT(a->Shadow()->color().a, 1.0f);
    a->Unhighlight();
    EXPECT_EQ(a->Shadow()->color(), gd.screwShadowColor);
    // Removing the highlight puts the pulse back to exactly zero, so the next one starts from the
    // beginning.
    EXPECT_EQ(a->HighlightBreathingState(), 0.0f);
    GameData::Reset();
}

TEST_F(ScrewFixture, StartHoleWithoutPlankHoleOnlyOccupiesTheBaseHole) {
    EXPECT_TRUE(HoleAt(A.XY())->IsActive());
    // One connection is the base hole alone; a screw that pins the plank has two, the base hole
    // and the plank hole.
    EXPECT_EQ(a->ConnectedHoles().size(), 1u);
    EXPECT_EQ(ScrewAt({0, 0})->ConnectedHoles().size(), 2u);
}

}  // namespace BoardTest
