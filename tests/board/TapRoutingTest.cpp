// Taps on the board through the injected pointer: selection, moves and the holes that refuse a screw.
#include "BoardFixture.h"
#include "board/ITapInterceptor.h"

namespace BoardTest {

namespace {

const Vector3 SCREW{-3, 5, 0};
const Vector3 UNCOVERED{3, 5, 0};
const Vector3 COVERED{0, 2, 0};         // under a plank with no hole there
const Vector3 OFF_CENTRE{0, 0, 0};      // under a plank whose hole is 0.15 off
const Vector3 HALF_LINED{0, -2.5f, 0};  // under two planks, only one lined up
const Vector3 LINED{0, -4.5f, 0};       // under one plank with a lined-up hole

void AddPinned(StageData& s, PlankLevelData p) {
    // Two screws at the bar's ends keep it in place.
    const float c = std::cos(p.rotation.z * DEG2RAD), sn = std::sin(p.rotation.z * DEG2RAD);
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
    AddPinned(s, Plank(PlankType::Normal_size_2, 1, HALF_LINED, {}, 90));
    AddPinned(s, Plank(PlankType::Normal_size_2, 0, LINED, {{0, 0, 0}}));
    return s;
}

// Says what it was asked, and takes or blocks what it is told to.
struct Probe final : ITapInterceptor {
    Probe(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    std::string name;
    std::vector<std::string>& log;
    bool block = false, take = false, takeMove = false;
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
    Probe tutorial("tutorial", log), powerUp("power-up", log);
    RaycastController::AddInterceptor(tutorial, TapOrder::Tutorial);
    RaycastController::AddInterceptor(powerUp, TapOrder::PowerUp);
    ScrewBehavior* screw = ScrewAt(SCREW.XY());
    ASSERT_NE(screw, nullptr);

    powerUp.take = true;
    Tap(SCREW);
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
    EXPECT_EQ(log, (Log{"power-up move", "tutorial move"}));
    EXPECT_EQ(screw->Position().XY(), SCREW.XY()) << "a taken move is not made";

    tutorial.takeMove = false;
    tutorial.block = true;
    EXPECT_TRUE(raycast->IsRaycastBlockedByUI());
    log.clear();
    Tap(UNCOVERED);
    EXPECT_TRUE(log.empty()) << "a blocked press asks nobody";
    EXPECT_EQ(screw->Position().XY(), SCREW.XY());

    tutorial.block = false;
    Tap(UNCOVERED);
    EXPECT_EQ(screw->Position().XY(), UNCOVERED.XY());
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
        UIController::OnPopupWindowClosed(nullptr);
        stage = RoutingStage();
        Load();
        ScrewBehavior* screw = ScrewAt(SCREW.XY());
        ASSERT_NE(screw, nullptr);
        Tap(SCREW);
        ASSERT_EQ(ScrewBehavior::SelectedScrew(), screw);
        if (c.popup) UIController::OnPopupWindowOpened(nullptr);
        Tap(c.target);
        if (c.moves) {
            EXPECT_EQ(screw->Position().XY(), c.target.XY());
            EXPECT_TRUE(HoleAt(c.target.XY())->IsActive());
            EXPECT_FALSE(HoleAt(SCREW.XY())->IsActive());
            Run(0.3f);
            EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr) << "it screws in after its flight";
        } else {
            EXPECT_EQ(screw->Position().XY(), SCREW.XY());
            EXPECT_EQ(ScrewBehavior::SelectedScrew(), screw) << "a refused tap keeps the selection";
            EXPECT_FALSE(HoleAt(c.target.XY())->IsActive());
        }
    }
}

TEST_F(BoardFixture, MovedScrewPinsThePlankItLandsThrough) {
    stage = RoutingStage();
    Load();
    Tap(SCREW);
    Tap(LINED);
    PlankBehavior* lined = nullptr;
    for (PlankBehavior* p : loader->Planks())
        if (Vector2::Distance(p->Position().XY(), LINED.XY()) < 0.01f) lined = p;
    ASSERT_NE(lined, nullptr);
    EXPECT_EQ(lined->OccupiedHoles(), 3);
    Run(0.5f);
    EXPECT_NEAR(lined->Position().y, LINED.y, 1e-3f);
}

TEST_F(BoardFixture, TapsDoNothingOnTheBareBoardOrWhenInputIsOff) {
    stage = RoutingStage();
    Load();
    Tap({-3, -4, 0});
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    LevelController::SetRaycastEnabled(false);
    EXPECT_FALSE(raycast->IsRaycastBlockedByUI()) << "input off is not the UI's doing";
    Tap(SCREW);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    LevelController::SetRaycastEnabled(true);
    RaycastController::Disable();
    Tap(SCREW);
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    int activated = 0;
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
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_NE(dynamic_cast<PlankHoleBehavior*>(pieces[0]), nullptr);
    EXPECT_NE(dynamic_cast<PlankBehavior*>(pieces[1]), nullptr);
    EXPECT_NE(dynamic_cast<BaseHoleBehavior*>(pieces[2]), nullptr);
    EXPECT_NE(dynamic_cast<BaseBehavior*>(pieces[3]), nullptr);
    // The free-hole check sees only planks and their holes.
    RaycastController::HasOverlapCircle2D(LINED.XY(), 0.2f, BoardLayers::PLANKS_AND_PLANK_HOLES, pieces);
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_EQ(BoardLayers::PLANKS_AND_PLANK_HOLES, 2560u);
}

}  // namespace BoardTest
