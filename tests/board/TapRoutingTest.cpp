// Taps on the board through the injected pointer: selection, moves and the holes that refuse a screw.
#include "BoardFixture.h"
#include "board/ITapInterceptor.h"

#include <fmt/format.h>

#include "skins/art/PlankShapes.h"

namespace BoardTest {

namespace {

const Vector3 SCREW{-3, 5, 0};
const Vector3 UNCOVERED{3, 5, 0};
const Vector3 COVERED{0, 2, 0};         // under a plank with no hole there
const Vector3 OFF_CENTRE{0, 0, 0};      // under a plank whose hole is 0.15 off
const Vector3 HALF_LINED{0, -2.5f, 0};  // under two planks, only one lined up
const Vector3 LINED{0, -4.5f, 0};       // under one plank with a lined-up hole

// Takes the plank by value because it adds the two end holes to it. They come after any holes the
// caller gave, so a plank passed with one hole ends up with three, one of them free.
void AddPinned(StageData& s, PlankLevelData p) {
    // Two screws at the bar's ends keep it in place.
    const float c = std::cos(p.rotation.z * DEG2RAD), sn = std::sin(p.rotation.z * DEG2RAD);
    // The plank's own holes are in local coordinates, the base holes on the board, so the latter
    // are turned and shifted. For the plank at (0, -2.5) turned by 90 degrees, c is 0 and sn is 1,
    // which puts the screws at (0, -3.5) and (0, -1.5).
    for (float x : {-1.0f, 1.0f}) {
        p.screwsPositions.push_back({x, 0, 0});
        s.holePositions.push_back({{p.position.x + x * c, p.position.y + x * sn, 0}, true});
    }
    s.planksData.push_back(std::move(p));
}

StageData RoutingStage() {
    StageData s;
    s.holePositions = {{SCREW, true},       {UNCOVERED, false},  {COVERED, false},
                       {OFF_CENTRE, false}, {HALF_LINED, false}, {LINED, false}};
    AddPinned(s, Plank(PlankType::Normal_size_2, 0, COVERED, {}));
    AddPinned(s, Plank(PlankType::Normal_size_2, 0, OFF_CENTRE, {{0.15f, 0, 0}}));
    AddPinned(s, Plank(PlankType::Normal_size_2, 0, HALF_LINED, {{0, 0, 0}}));
    // Crosses the plank before it at a right angle. It is on layer 1 so that the two do not push
    // each other, and it has no hole in the middle, which is what blocks the target.
    AddPinned(s, Plank(PlankType::Normal_size_2, 1, HALF_LINED, {}, 90));
    AddPinned(s, Plank(PlankType::Normal_size_2, 0, LINED, {{0, 0, 0}}));
    return s;
}

// Says what it was asked, and takes or blocks what it is told to.
struct Probe final : ITapInterceptor {
    Probe(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    std::string name;
    // A reference, so that several probes can write into one list and the order between them
    // shows. The list must outlive the probes.
    std::vector<std::string>& log;
    bool block = false, take = false, takeMove = false;
    // Answers without writing to the log, so a blocked press can be told from one that was asked
    // about.
    bool BlocksPress() override { return block; }
    bool TakeTap(IClickableObject&, Vector3) override {
        log.push_back(name);
        return take;
    }
    bool TakeMove(const std::vector<IClickableObject*>&) override {
        log.push_back(name + " move");
        return takeMove;
    }
};

}  // namespace

TEST_F(BoardFixture, InterceptorsHaveTheirSayInTheirOrderBeforeThePieceAndTheMove) {
    using Log = std::vector<std::string>;
    stage = RoutingStage();
    Load();
    Log log;
    // The tutorial is registered first but asked last: the TapOrder value decides, not the order
    // of registration.
    Probe tutorial("tutorial", log), powerUp("power-up", log);
    RaycastController::AddInterceptor(tutorial, TapOrder::Tutorial);
    RaycastController::AddInterceptor(powerUp, TapOrder::PowerUp);
    ScrewBehavior* screw = ScrewAt(SCREW.XY());
    ASSERT_NE(screw, nullptr);

    powerUp.take = true;
    Tap(SCREW);
    // Once the power-up takes the tap, the tutorial is no longer asked.
    EXPECT_EQ(log, Log{"power-up"});
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr) << "a taken tap never reaches the screw";

    powerUp.take = false;
    log.clear();
    Tap(SCREW);
    EXPECT_EQ(log, (Log{"power-up", "tutorial"}));
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), screw);

    tutorial.takeMove = true;
    log.clear();
    Tap(UNCOVERED);
    // A tap on a hole with a screw selected is offered as a move, not as a tap, and passes through
    // the same order.
    EXPECT_EQ(log, (Log{"power-up move", "tutorial move"}));
    EXPECT_EQ(screw->Position().XY(), SCREW.XY()) << "a taken move is not made";

    tutorial.takeMove = false;
    tutorial.block = true;
    // An interceptor that blocks counts as UI for this query.
    EXPECT_TRUE(raycast->IsRaycastBlockedByUI());
    log.clear();
    Tap(UNCOVERED);
    EXPECT_TRUE(log.empty()) << "a blocked press asks nobody";
    EXPECT_EQ(screw->Position().XY(), SCREW.XY());

    tutorial.block = false;
    Tap(UNCOVERED);
    // With both probes letting it pass, the same tap now makes the move.
    EXPECT_EQ(screw->Position().XY(), UNCOVERED.XY());
    // The probes are locals of this test; a registration left behind would refer to an object that
    // is gone.
    RaycastController::RemoveInterceptor(tutorial);
    RaycastController::RemoveInterceptor(powerUp);
}

TEST_F(BoardFixture, TapOnAHoleMovesTheSelectedScrewOnlyWhenEveryPlankOverItLinesUp) {
    struct Case {
        const char* what;
        Vector3 target;
        bool moves;
        bool popup;
    };
    const Case cases[] = {
        {"free and uncovered", UNCOVERED, true, false},
        {"covered by a plank without a hole there", COVERED, false, false},
        {"covered by a plank whose hole is 0.15 off", OFF_CENTRE, false, false},
        {"covered by two planks, one lined up", HALF_LINED, false, false},
        {"covered by one plank with its hole lined up", LINED, true, false},
        {"free, but a popup is open", UNCOVERED, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loader->UnloadStage(false);
        // The popup state does not belong to the stage and would carry over, so each case begins
        // with it closed.
        UIController::OnPopupWindowClosed(nullptr);
        stage = RoutingStage();
        Load();
        ScrewBehavior* screw = ScrewAt(SCREW.XY());
        ASSERT_NE(screw, nullptr);
        Tap(SCREW);
        ASSERT_EQ(ScrewBehavior::SelectedScrew(), screw);
        // Opened only after the screw is selected, since an open popup would stop that tap as
        // well.
        if (c.popup) UIController::OnPopupWindowOpened(nullptr);
        Tap(c.target);
        if (c.moves) {
            // The position changes during the tap; only the visual part takes time, so no run is
            // needed before this check.
            EXPECT_EQ(screw->Position().XY(), c.target.XY());
            EXPECT_TRUE(HoleAt(c.target.XY())->IsActive());
            EXPECT_FALSE(HoleAt(SCREW.XY())->IsActive());
            Run(0.3f);
            EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr) << "it screws in after its flight";
        } else {
            EXPECT_EQ(screw->Position().XY(), SCREW.XY());
            EXPECT_EQ(ScrewBehavior::SelectedScrew(), screw) << "a refused tap keeps the selection";
            // The refused target must stay unoccupied too; a half-made move would show here.
            EXPECT_FALSE(HoleAt(c.target.XY())->IsActive());
        }
    }
}

TEST_F(BoardFixture, MovedScrewPinsThePlankItLandsThrough) {
    stage = RoutingStage();
    Load();
    Tap(SCREW);
    Tap(LINED);
    // Found by position, because sorting by layer means the index need not match the order in
    // RoutingStage.
    PlankBehavior* lined = nullptr;
    for (PlankBehavior* p : loader->Planks())
        if (Vector2::Distance(p->Position().XY(), LINED.XY()) < 0.01f) lined = p;
    ASSERT_NE(lined, nullptr);
    // The two end pins and the screw that has just arrived, which must occupy the plank's middle
    // hole as well as the base hole.
    EXPECT_EQ(lined->OccupiedHoles(), 3);
    Run(0.5f);
    EXPECT_NEAR(lined->Position().y, LINED.y, 1e-3f);
}

TEST_F(BoardFixture, TapsDoNothingOnTheBareBoardOrWhenInputIsOff) {
    stage = RoutingStage();
    Load();
    // A spot with no hole, screw or plank, where only the board itself can be hit.
    Tap({-3, -4, 0});
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    // Two separate switches are tried in turn, this one through LevelController and then the
    // controller's own Disable. Either alone must stop the tap.
    LevelController::SetRaycastEnabled(false);
    EXPECT_FALSE(raycast->IsRaycastBlockedByUI()) << "input off is not the UI's doing";
    Tap(SCREW);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    LevelController::SetRaycastEnabled(true);
    RaycastController::Disable();
    Tap(SCREW);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    int activated = 0;
    // Listened to only after Disable, so the count shows that Enable reports the change exactly
    // once.
    RaycastController::OnInputActivated().Add([&] { ++activated; });
    RaycastController::Enable();
    EXPECT_EQ(activated, 1);
    Tap(SCREW);
    EXPECT_NE(ScrewBehavior::SelectedScrew(), nullptr);
    // The last popup event wins: a close after an open lets taps through again.
    UIController::OnPopupWindowOpened(nullptr);
    UIController::OnPopupWindowOpened(nullptr);
    UIController::OnPopupWindowClosed(nullptr);
    Tap(SCREW);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
}

TEST_F(BoardFixture, PiecesSortFrontToBackAndAPlankKeepsItsHoleAhead) {
    stage = RoutingStage();
    Load();
    std::vector<IClickableObject*> pieces;
    RaycastController::HasOverlapCircle2D(LINED.XY(), HoleAt(LINED.XY())->PhysicsRadius(),
                                          Physics2D::DEFAULT_RAYCAST_LAYERS, pieces);
    // In order of depth: the plank's hole, the plank, the base hole and the board. Code that takes
    // the first hit relies on the hole coming before its plank.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_NE(dynamic_cast<PlankHoleBehavior*>(pieces[0]), nullptr);
    EXPECT_NE(dynamic_cast<PlankBehavior*>(pieces[1]), nullptr);
    EXPECT_NE(dynamic_cast<BaseHoleBehavior*>(pieces[2]), nullptr);
    EXPECT_NE(dynamic_cast<BaseBehavior*>(pieces[3]), nullptr);
    // The free-hole check sees only planks and their holes.
    RaycastController::HasOverlapCircle2D(LINED.XY(), 0.2f, BoardLayers::PLANKS_AND_PLANK_HOLES, pieces);
    EXPECT_EQ(pieces.size(), 2u);
    // A mask with two bits set, 2048 + 512, one for planks and one for their holes.
    EXPECT_EQ(BoardLayers::PLANKS_AND_PLANK_HOLES, 2560u);
}

TEST_F(BoardFixture, ScrewMovesOutOfEveryHoleSlotOfEveryShapeAndBackIn) {
    const Vector3 parking{-3, 4.5f, 0};  // on the board, clear of every shape
    for (PlankType type : AllPlankTypes()) {
        const PlankShape& shape = PlankShapes::Get(type);
        for (float angle : {0.0f, 90.0f}) {
            for (std::size_t slot = 0; slot < shape.holeSlots.size(); ++slot) {
                SCOPED_TRACE(fmt::format("{} turned {} slot {}", ToString(type), angle, slot));
                loader->UnloadStage(false);
                // Starts from an empty stage, since the planks are appended and would otherwise
                // pile up over the passes.
                stage = {};
                std::vector<Vector3> holes;
                for (Vector2 h : shape.holeSlots)
                    holes.push_back({h.x, h.y, 0});
                stage.planksData.push_back(Plank(type, 0, {0, 0, 0}, holes, angle));
                const float c = std::cos(angle * DEG2RAD), sn = std::sin(angle * DEG2RAD);
                const Vector2 h = shape.holeSlots[slot];
                // The slot turned with the plank: at 90 degrees a slot at (1, 0) lands at (0, 1).
                // The base hole must lie exactly under it for the screw to pin the plank.
                const Vector3 at{c * h.x - sn * h.y, sn * h.x + c * h.y, 0};
                // Only the slot under test gets a screw. The plank's other holes stay empty, so
                // the count at the end is 1.
                stage.holePositions = {{at, true}, {parking, false}};
                // Loaded with physics still held back, so that gravity can be switched off before
                // the plank has had a chance to move.
                Load(false);
                // Weightless, it neither swings on its one screw nor falls without it: what is tested is
                // the move rule.
                loader->Planks().front()->Rigidbody()->SetGravityScale(0);
                // Lets the start delay pass, during which the screws' colliders are off and taps
                // would not find them.
                Run(0.3f);
                ScrewBehavior* screw = ScrewAt(at.XY());
                ASSERT_NE(screw, nullptr);
                Tap(at);
                Tap(parking);
                ASSERT_EQ(screw->Position().XY(), parking.XY()) << "out";
                // The flight must be over first; a tap during it would be ignored and the screw
                // not picked up again.
                Run(0.5f);
                // Selects the parked screw, and the next tap sends it back through the same slot.
                Tap(parking);
                Tap(at);
                EXPECT_EQ(screw->Position().XY(), at.XY()) << "back in";
                EXPECT_EQ(loader->Planks().front()->OccupiedHoles(), 1);
                Run(0.5f);
            }
        }
    }
}

TEST_F(BoardFixture, TapAndNoMovesCheckAgreeOnWhatLinesUp) {
    const Vector3 target{0, -3, 0};
    struct Case {
        // Where the plank's hole lies relative to the base hole. The plank itself is centred on
        // the target.
        Vector3 offset;
        bool linesUp;
    };
    // 0.1 straight-line either way; a diagonal of 0.08 on both axes is 0.113 off.
    const Case cases[] = {{{0, 0, 0}, true},          {{0.09f, 0, 0}, true},  {{0, -0.09f, 0}, true},
                          {{0.07f, 0.07f, 0}, true},  {{0.12f, 0, 0}, false}, {{0.08f, 0.08f, 0}, false},
                          {{-0.08f, 0.08f, 0}, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(fmt::format("offset {} {}", k.offset.x, k.offset.y));
        loader->UnloadStage(false);
        stage = {};
        // The target is the only free hole, so the answer about a playable hole depends on this
        // offset alone.
        stage.holePositions = {{SCREW, true}, {target, false}};
        AddPinned(stage, Plank(PlankType::Normal_size_2, 0, target, {k.offset}));
        Load();
        // Asked before the taps, because a move that succeeds fills the target and changes the
        // answer.
        EXPECT_EQ(LevelController::HasPlayableHole(), k.linesUp);
        Tap(SCREW);
        Tap(target);
        // ScrewAt gives null when no screw is there, so a refused move is seen as an empty target.
        EXPECT_EQ(ScrewAt(target.XY()) != nullptr, k.linesUp);
        Run(0.5f);
    }
}

}  // namespace BoardTest
