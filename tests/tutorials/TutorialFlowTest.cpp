// The tutorials played end to end: the real start-up on a fresh data folder, taps through the real input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "board/BaseHoleBehavior.h"
#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/replay/ReplayScript.h"
#include "game/timer/LevelTimer.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/render/Camera.h"
#include "platform/storage/Storage.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "powerups/PUController.h"
#include "startup/Bootstrap.h"
#include "startup/GameLoading.h"
#include "startup/GameSceneUI.h"
#include "startup/GameTranscript.h"
#include "startup/ReplayRunner.h"
#include "tutorials/FirstLevelTutorial.h"
#include "tutorials/PUTutorial.h"
#include "tutorials/TutorialCanvasController.h"
#include "tutorials/TutorialController.h"
#include "ui/UIController.h"
#include "ui/game/UIGame.h"
#include "ui/pages/UIMainMenu.h"

using namespace Tallowick;
namespace fs = std::filesystem;

namespace {

constexpr float DT = 1.0f / 60;
const fs::path DATA = fs::path(TW_TEST_DATA_DIR) / "tutorials";

// Runs the whole game inside a test and can do so several times: Start is a launch, Stop a quit,
// and the data folder stays between them, so what one launch saves the next one finds. A test that
// wants a new player again wipes the data subfolder itself. The raw pointers are valid only from
// Start to Stop.
class TutorialFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tw_tutorials_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // Data gets a subfolder of its own, so a test can wipe the save without touching a content
        // copy beside it.
        fs::create_directories(dir_ / "data");
        Platform::Storage::SetPersistentDataPath((dir_ / "data").string());
        oldRoot_ = ContentPaths::Root();
        PUController::Reset();
    }
    void TearDown() override {
        // Stop quits the game and frees the App, so it has to run before the folder it saves to is
        // deleted; it does nothing if the test has stopped already.
        Stop();
        ContentPaths::SetRoot(oldRoot_);
        Platform::Screen::SetSize(720, 1280);
        fs::remove_all(dir_);
    }

    // The shipped content with other levels.
    void UseLevels(const fs::path& levels) {
        // Has to be called before Start, so that the game loads these levels. The whole tree is
        // copied first and levels.json then replaced in the copy, so the shipped files stay as
        // they are. fs::copy is given no overwrite option and throws on files that exist, so this
        // works once per test.
        const fs::path content = dir_ / "content";
        fs::copy(oldRoot_, content, fs::copy_options::recursive);
        fs::copy_file(levels, content / "levels.json", fs::copy_options::overwrite_existing);
        ContentPaths::SetRoot(content.string());
    }

    // Start-up as the game runs it, the tutorials included; returns once a level is on the board.
    void Start(const std::string& scriptName = {}) {
        // Without a name no replay runs and the test does the tapping. A name under replays/ is
        // looked up in the content, any other in the test data folder. The assertions in here
        // leave Start, not the test that called it.
        std::optional<ReplayScript> script;
        if (!scriptName.empty()) {
            std::string error;
            const std::string path = scriptName.starts_with("replays/") ? ContentPaths::Resolve(scriptName)
                                                                        : (DATA / scriptName).string();
            script = ReplayScript::Load(path, error);
            ASSERT_TRUE(script) << error;
        }
        app_ = std::make_unique<Platform::App>();
        // Input, the event system and the transcript listener are in place before
        // Bootstrap::Start, so taps work and events count from the first frame.
        Platform::Input::AttachTo(*app_);
        Platform::EventSystem::AttachTo(*app_);
        eventToken_ = GameTranscript::Listen([this](const std::string& line) { ++events[line]; });
        auto settings = Bootstrap::LoadSettings();
        ASSERT_TRUE(settings);
        runner_ = nullptr;
        Bootstrap::Start(*app_, settings, [this, script] {
            GameSceneOptions o;
            // Scripts number levels from 1 and startLevel counts from 0: level 3 becomes 2. A
            // script level of 0 or less leaves startLevel at its default.
            if (script && script->level > 0) o.startLevel = script->level - 1;
            o.onReady = [] { GameLoading::MarkAsReadyToHide(); };
            GameSceneUI::AddTo(o);
            controller_ = GameController::Create(*app_, std::move(o));
            if (!controller_) return;
            page_ = dynamic_cast<UIGame*>(&LevelController::GamePage());
            if (script) {
                runner_ = controller_->gameObject().AddComponent<ReplayRunner>();
                runner_->Init(*app_, *script, nullptr);
            }
        });
        const auto menuShown = [] {
            for (UIPage* p : UIController::Pages())
                if (dynamic_cast<UIMainMenu*>(p)) return p->IsPageDisplayed();
            return false;
        };
        for (int i = 0; i < 1000 && !LevelController::Level() && !menuShown(); ++i)
            app_->Step(DT);
        // A player past level 1 starts on the menu: its play opens the level reached.
        if (!LevelController::Level() && menuShown()) {
            UIController::DisablePage<UIMainMenu>();
            GameController::LoadLevel(LevelController::MaxReachedLevelIndex());
        }
        for (int i = 0; i < 1000 && !LevelController::Level(); ++i)
            app_->Step(DT);
        ASSERT_TRUE(LevelController::Level());
        app_->Step(DT);
    }
    void Stop() {
        if (!app_) return;
        // Quit is where the game saves, so it comes while everything is alive. The static
        // controllers are reset after the App is gone, which clears whatever its destruction left
        // in them.
        app_->Quit();
        Bootstrap::Shutdown();
        GameTranscript::Stop(eventToken_);
        app_.reset();
        LevelController::Reset();
        RaycastController::Reset();
        Platform::Input::Reset();
        controller_ = nullptr;
        page_ = nullptr;
    }
    ReplayRunner::Result Play(std::string* failure) {
        // At most 3600 frames, one minute of game time; a replay still going by then is returned
        // as Running and so fails a check for Passed.
        for (int i = 0; i < 60 * 60 && runner_ && runner_->result() == ReplayRunner::Result::Running; ++i)
            app_->Step(DT);
        app_->ClearQuit();
        // No script, or a game that was not created: reported as Failed, with the failure text
        // left untouched.
        if (!runner_) return ReplayRunner::Result::Failed;
        *failure = runner_->failure();
        return runner_->result();
    }
    void StepSeconds(float s) {
        // Whole frames only: the cast drops the fraction, so 0.4 s is about 24 frames and float
        // rounding can make it one less.
        for (int i = 0; i < static_cast<int>(s / DT); ++i)
            app_->Step(DT);
    }
    // A tap at a world position, through the pointer.
    void TapAt(Platform::Vector3 world) {
        // Turned into a screen position and sent through the input, so whatever blocks a player's
        // press blocks this one too. The 0.6 s afterwards, about 36 frames, let the move play out
        // before the test looks at the board.
        const Platform::Vector2 s = TutorialCanvasController::WorldToScreen(world);
        Platform::Input::InjectTap(s);
        StepSeconds(0.6f);
    }
    static FirstLevelTutorial* First() {
        return dynamic_cast<FirstLevelTutorial*>(TutorialController::GetTutorial(TutorialID::FirstLevel));
    }

    // Keyed by the full transcript line, arguments included. Reading a line that did not occur
    // gives 0.
    std::map<std::string, int> events;
    fs::path dir_;
    std::string oldRoot_;
    std::unique_ptr<Platform::App> app_;
    GameController* controller_ = nullptr;
    UIGame* page_ = nullptr;
    ReplayRunner* runner_ = nullptr;
    uint64_t eventToken_ = 0;
};

TEST_F(TutorialFlowTest, ANewPlayerLearnsTheMoveOnceAndThenNeverAgain) {
    Start("first_level.tap");
    std::string failure;
    ASSERT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;
    EXPECT_EQ(runner_->Count("screw-selected"), 1);  // the tap on the bar lifted nothing
    EXPECT_TRUE(TutorialBaseSave::Get(TutorialID::FirstLevel)->isFinished);
    EXPECT_FALSE(TutorialCanvasController::IsPointerShown());
    EXPECT_FALSE(page_->GetMessageBox().rectTransform->gameObject().activeSelf());
    Stop();

    // The next launch: the menu, no tutorial, and the board takes any tap.
    events.clear();
    // The same data folder, so level 1 counts as done: the game opens on the menu and Start plays
    // on from level 2.
    Start();
    EXPECT_EQ(events["page-shown menu"], 1);
    EXPECT_EQ(events["level-loaded 2"], 1);
    EXPECT_EQ(events.count("tutorial-started FirstLevel"), 0u);
    EXPECT_FALSE(TutorialCanvasController::IsPointerShown());
}

TEST_F(TutorialFlowTest, OnlyTheShownScrewAndHoleAreAccepted) {
    UseLevels(DATA / "two_screws.json");
    Start();
    FirstLevelTutorial* t = First();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->CurrentStep(), FirstLevelTutorial::Step::LiftScrew);
    // Index 1 is taken to be the screw the tutorial does not point at; the assertion below stops
    // the test if the two are the same.
    ScrewBehavior* other = LevelController::GetStageLoader()->Screws()[1];
    ASSERT_NE(other, t->Screw());
    // A free hole in two_screws.json. The event name checked below spells the same 2 and 1.5, so a
    // change to the level needs both.
    const Platform::Vector3 otherFreeHole{2, 1.5f, 0};

    TapAt(other->Position());
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr) << "the other screw lifted";
    TapAt(t->Screw()->Position());
    ASSERT_EQ(ScrewBehavior::SelectedScrew(), t->Screw());
    EXPECT_EQ(t->CurrentStep(), FirstLevelTutorial::Step::PlaceScrew);
    // A free hole other than the shown one takes no screw.
    TapAt(otherFreeHole);
    EXPECT_EQ(events["screw-moved 2 1.5"], 0);
    EXPECT_EQ(t->CurrentStep(), FirstLevelTutorial::Step::PlaceScrew);
    // Putting it back shows the first step again.
    TapAt(t->Screw()->Position());
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), nullptr);
    EXPECT_EQ(t->CurrentStep(), FirstLevelTutorial::Step::LiftScrew);

    TapAt(t->Screw()->Position());
    TapAt(t->TopHole()->Position());
    EXPECT_EQ(t->CurrentStep(), FirstLevelTutorial::Step::Finished);
    EXPECT_EQ(events["tutorial-completed FirstLevel"], 1);
    // The board is the player's again.
    TapAt(other->Position());
    EXPECT_EQ(ScrewBehavior::SelectedScrew(), other);
}

TEST_F(TutorialFlowTest, TheTutorialFindsTheScrewsHoleWhereverLevelOnePutsIt) {
    const fs::path levels = dir_ / "levels.json";
    // The temporary stream closes at the end of this statement, so the file is complete when
    // UseLevels copies it. The plank lies at (0, -1.5) turned by 90 degrees, which puts its screw
    // positions, 1 unit to either side, at y -0.5 and -2.5; the first is the hole with the screw.
    std::ofstream(levels)
        << R"({"levels": [{"stages": [{"holePositions": [)"
        << R"({"position": [0, -0.5], "hasScrew": true}, {"position": [0, 1.5], "hasScrew": false}],)"
        << R"( "planksData": [{"plankType": "Normal_size_2", "plankLayer": 0, "position": [0, -1.5],)"
        << R"( "rotation": [0, 0, 90], "screwsPositions": [[1, 0], [-1, 0]]}]}]}]})";
    UseLevels(levels);
    Start();
    FirstLevelTutorial* t = First();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->CurrentStep(), FirstLevelTutorial::Step::LiftScrew);
    EXPECT_NEAR(t->BottomHole()->Position().y, -0.5f, 1e-4f);
    EXPECT_NEAR(t->TopHole()->Position().y, 1.5f, 1e-4f);
    TapAt(t->Screw()->Position());
    TapAt(t->TopHole()->Position());
    EXPECT_EQ(t->CurrentStep(), FirstLevelTutorial::Step::Finished);
    EXPECT_EQ(events["tutorial-completed FirstLevel"], 1);
}

TEST_F(TutorialFlowTest, ATutorialWhosePiecesWentEndsAndLetsGoOfTheBoard) {
    Start();
    ASSERT_EQ(First()->CurrentStep(), FirstLevelTutorial::Step::LiftScrew);
    Platform::LogCapture log;
    LevelController::GetStageLoader()->UnloadStage(false);  // the pieces shown are gone
    // The tutorial finds out on a later frame, so a few frames must pass before the warning is
    // there.
    StepSeconds(0.1f);
    EXPECT_TRUE(
        log.Contains("[Tutorial]: the screw or hole the first-level tutorial points at is gone; it ends.",
                     Platform::LogLevel::Warning));
    EXPECT_EQ(events["tutorial-ended FirstLevel"], 1);
    EXPECT_FALSE(TutorialCanvasController::IsPointerShown());
    EXPECT_FALSE(page_->GetMessageBox().rectTransform->gameObject().activeSelf());
    // Brings the pieces back; the tap that follows shows that the ended tutorial no longer filters
    // presses.
    GameController::ReplayStage();
    StepSeconds(0.5f);
    TapAt(LevelController::GetStageLoader()->Screws()[0]->Position());
    EXPECT_NE(ScrewBehavior::SelectedScrew(), nullptr);
    // Not done: the next launch shows it again.
    EXPECT_FALSE(TutorialBaseSave::Get(TutorialID::FirstLevel)->isFinished);
}

TEST_F(TutorialFlowTest, AQuitBeforeTheMoveStartsTheTutorialAfreshNextTime) {
    Start();
    ASSERT_EQ(First()->CurrentStep(), FirstLevelTutorial::Step::LiftScrew);
    TapAt(First()->Screw()->Position());
    ASSERT_EQ(First()->CurrentStep(), FirstLevelTutorial::Step::PlaceScrew);
    // Quits with the screw lifted but not placed, so the tutorial is not saved as finished and the
    // next launch opens level 1 again.
    Stop();
    events.clear();
    Start();
    EXPECT_EQ(events["level-loaded 1"], 1);
    EXPECT_EQ(events["tutorial-started FirstLevel"], 1);
    EXPECT_EQ(First()->CurrentStep(), FirstLevelTutorial::Step::LiftScrew);
    EXPECT_FALSE(TutorialCanvasController::IsDimmed());
    EXPECT_FALSE(LevelController::Countdown()->Timer().IsActive());
}

TEST_F(TutorialFlowTest, TheHandAndTheMessageStandByTheHoleOnEveryScreen) {
    const Platform::Vector2 sizes[] = {{720, 1280}, {1080, 1920}, {1080, 2400}};
    for (Platform::Vector2 size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        Platform::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        Start();
        FirstLevelTutorial* t = First();
        ASSERT_TRUE(t);
        for (BaseHoleBehavior* hole : {t->BottomHole(), t->TopHole()}) {
            // The hand points at the screw's hole until the screw is lifted and then at the free
            // one, so the tap comes before the second round measures.
            if (hole == t->TopHole()) TapAt(t->Screw()->Position());
            const Platform::Vector2 at = TutorialCanvasController::WorldToScreen(hole->Position());
            EXPECT_GT(at.x, 0);
            EXPECT_LT(at.x, size.x);
            EXPECT_GT(at.y, 0);
            EXPECT_LT(at.y, size.y);
            const Platform::Vector2 hand = TutorialCanvasController::PointerScreenPosition();
            EXPECT_NEAR(hand.x, at.x, 1.0f);
            EXPECT_NEAR(hand.y, at.y, 1.0f);
            Platform::RectTransform* box = page_->GetMessageBox().rectTransform;
            ASSERT_TRUE(box->gameObject().activeInHierarchy());
            StepSeconds(0.5f);  // the bounce in
            Platform::CanvasSystem::UpdateLayout();
            const Platform::Rect r = box->ScreenBounds();
            EXPECT_GT(r.width, size.x / 2);
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.width, size.x);
            // Below the screw's hole first, above the free hole next, never over the hole itself.
            EXPECT_FALSE(at.y >= r.y && at.y <= r.y + r.height);
        }
        Stop();
    }
}

struct PowerUpCase {
    PUType type;
    TutorialID id;
    int level;
};
// Tests pick entries by position, 0 for the plank, 2 for the screw and 3 for the timer, so new
// ones belong at the end. The level is the number in the replay file's name, counted from 1.
const PowerUpCase POWER_UPS[] = {{PUType::DestroyPlank, TutorialID::PURemovePlank, 3},
                                 {PUType::AddExtraHole, TutorialID::PUExtraHole, 5},
                                 {PUType::RemoveScrew, TutorialID::PURemoveScrew, 7},
                                 {PUType::Timer, TutorialID::PUTimer, 9}};

// The replays/ prefix makes Start look in the content: level 3 gives replays/level3.tap.
std::string Script(const PowerUpCase& c) {
    return "replays/level" + std::to_string(c.level) + ".tap";
}

TEST_F(TutorialFlowTest, EachPowerUpIsTaughtOnItsLevelWithOneFreeUseAndNeverAgain) {
    for (const PowerUpCase& c : POWER_UPS) {
        SCOPED_TRACE(ToString(c.type));
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        events.clear();
        Start(Script(c));
        // The player's own stock, which the free use stands in for.
        PUController::SetPowerUpAmount(c.type, 4);
        std::string failure;
        ASSERT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;
        // The stock goes from 4 to 1 for the free use and is back at 4 when the tutorial is done,
        // so the lesson costs the player nothing.
        EXPECT_EQ(events["powerup-stock " + std::string(ToString(c.type)) + " 1"], 1);
        EXPECT_EQ(PUController::Amount(c.type), 4);
        EXPECT_TRUE(TutorialBaseSave::Get(c.id)->isFinished);
        EXPECT_FALSE(TutorialCanvasController::IsDimmed());
        Stop();

        events.clear();
        // Second launch on the same save: the level opens again, but neither popup nor tutorial
        // comes.
        Start("replays/level" + std::to_string(c.level) + ".tap");
        StepSeconds(1);
        EXPECT_EQ(events["popup-shown unlock"], 0);
        EXPECT_EQ(events["tutorial-started " + std::string(TutorialName(c.id))], 0);
        EXPECT_EQ(PUController::Amount(c.type), 4);
        Stop();
    }
}

TEST_F(TutorialFlowTest, UnderTheDimOnlyTheLiftedButtonTakesPresses) {
    const PowerUpCase& c = POWER_UPS[0];
    Start(Script(c));
    // The runner plays the script as frames pass, so the 0.4 s here and the 0.2 s below are tied
    // to the tap times in level3.tap.
    StepSeconds(0.4f);  // the popup closed
    auto* t = dynamic_cast<PUTutorial*>(TutorialController::GetTutorial(c.id));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->CurrentStep(), PUTutorial::Step::Highlighted);
    EXPECT_TRUE(TutorialCanvasController::IsLifted(*t->Button()));
    EXPECT_TRUE(TutorialCanvasController::IsDimmed());
    EXPECT_TRUE(RaycastController::IsPressBlocked());
    EXPECT_EQ(PUController::Amount(c.type), 1);
    StepSeconds(0.2f);  // the button pressed: the dim goes, the board takes the plank
    EXPECT_EQ(t->CurrentStep(), PUTutorial::Step::Selected);
    EXPECT_FALSE(TutorialCanvasController::IsDimmed());
    EXPECT_FALSE(TutorialCanvasController::IsLifted(*t->Button()));
    // A second press puts it back under the hand.
    PUController::SelectPowerUp(c.type);
    // Selecting a power-up that is already selected lets go of it, which sends the tutorial back a
    // step.
    EXPECT_EQ(t->CurrentStep(), PUTutorial::Step::Highlighted);
    EXPECT_TRUE(TutorialCanvasController::IsDimmed());
}

TEST_F(TutorialFlowTest, LeavingOrQuittingDuringAPowerUpTutorialGivesTheStockBackOnce) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "left the level");
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        events.clear();
        const PowerUpCase& c = POWER_UPS[2];
        Start("unlock-remove-screw.tap");
        PUController::SetPowerUpAmount(c.type, 4);
        StepSeconds(0.4f);
        ASSERT_EQ(events["tutorial-started PURemoveScrew"], 1);
        ASSERT_EQ(PUController::Amount(c.type), 1);
        if (quit) {
            Stop();  // the quit save point keeps the free use in the stock
            // The stock stood at 1 when the game quit; after this launch it must be 4 again.
            Start();
        } else {
            GameController::ReplayLevel();
            StepSeconds(0.2f);
            EXPECT_EQ(events["tutorial-ended PURemoveScrew"], 1);
        }
        EXPECT_EQ(PUController::Amount(c.type), 4);
        // Cut short, yet saved as finished: unlike the first-level tutorial, a power-up's is not
        // shown again.
        EXPECT_TRUE(TutorialBaseSave::Get(c.id)->isFinished);
        EXPECT_FALSE(TutorialCanvasController::IsDimmed());
        EXPECT_FALSE(RaycastController::IsPressBlocked());
        Stop();
    }
}

TEST_F(TutorialFlowTest, TwoUnlocksOnOneLevelAreTaughtOneAfterTheOther) {
    Start(Script(POWER_UPS[3]));
    StepSeconds(0.4f);
    auto* timer = dynamic_cast<PUTutorial*>(TutorialController::GetTutorial(TutorialID::PUTimer));
    auto* screw = dynamic_cast<PUTutorial*>(TutorialController::GetTutorial(TutorialID::PURemoveScrew));
    ASSERT_TRUE(timer && screw);
    ASSERT_EQ(timer->CurrentStep(), PUTutorial::Step::Highlighted);
    // A second unlock while the first shows waits for it.
    TutorialController::StartWhenFree(*screw);
    EXPECT_EQ(screw->CurrentStep(), PUTutorial::Step::Waiting);
    // Using the power-up ends the first tutorial, and the waiting one starts within the same call:
    // no frame is stepped before the checks.
    PUController::UsePowerUp(PUType::Timer);
    EXPECT_EQ(timer->CurrentStep(), PUTutorial::Step::Finished);
    EXPECT_EQ(screw->CurrentStep(), PUTutorial::Step::Highlighted);
    EXPECT_EQ(TutorialCanvasController::ActiveTransformCases().size(), 2u);  // its button and the box
}

}  // namespace
