// The game played end to end in one process: start-up, loading, then levels driven by tap scripts through
// the real input, physics and level flow.
#include <gtest/gtest.h>

#include "powerups/PUController.h"
#include "leveldata/PUPrice.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/StageLoader.h"
#include "framework/content/Content.h"
#include "game/CameraScaler.h"
#include "game/GameController.h"
#include "game/IGamePage.h"
#include "game/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/replay/ReplayScript.h"
#include "game/timer/GameplayTimer.h"
#include "game/timer/LevelTimer.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/render/Camera.h"
#include "platform/storage/Storage.h"
#include "skins/BoardSkins.h"
#include "skins/SkinsController.h"
#include "skins/art/SkinPalette.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"
#include "board/PlankBehavior.h"
#include "board/BaseBehavior.h"
#include "economy/CurrenciesController.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "startup/AdServices.h"
#include "ui/UIController.h"
#include "ui/pages/store/UISkinStore.h"
#include "platform/ui/Button.h"
#include "startup/Bootstrap.h"
#include "startup/GameLoading.h"
#include "startup/GameServices.h"
#include "startup/GameSceneUI.h"
#include "startup/GameTranscript.h"
#include "startup/ReplayRunner.h"
#include "ui/game/UIGame.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapChunkBehavior.h"

using namespace Tallowick;
namespace fs = std::filesystem;

namespace {

// Game time moves only when a test steps the app by this much, so the length of a wait is a count
// of frames and does not depend on how fast the machine runs them.
constexpr float DT = 1.0f / 60;

// The flow tests play their own three small levels (tests/data/flow), so that a change to the shipped
// level set does not change what they test.
const fs::path FLOW_DATA = fs::path(TW_TEST_DATA_DIR) / "flow";

// The flow tests' own scripts win over shipped ones of the same name, since a script has to match
// the levels it is played on. The fallback resolves against the content root in force at the time
// of the call, which after SetUp is the private copy.
std::string ShippedReplay(const std::string& name) {
    if (fs::exists(FLOW_DATA / name)) return (FLOW_DATA / name).string();
    return ContentPaths::Resolve("replays/" + name);
}

// Each test gets a private directory with its own save data and its own copy of the content. The
// order of use is: set the flags and choose the content, then Start, then Play or StepSeconds, and
// Stop last. Stop followed by Start acts as a restart of the game, because the save directory
// stays in place until TearDown.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Whatever an earlier process with the same id left there is removed first, so a test does
        // not begin with an old save.
        dir_ = fs::temp_directory_path() / ("tw_flow_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::create_directories(dir_ / "data");
        Platform::Storage::SetPersistentDataPath((dir_ / "data").string());
        // The content root is shared by the whole process, so the old one is kept here for
        // TearDown to put back.
        oldRoot_ = ContentPaths::Root();
        // The shipped content with the flow tests' own levels.
        baseRoot_ = dir_ / "base";
        fs::copy(oldRoot_, baseRoot_, fs::copy_options::recursive);
        // The recursive copy may already have put a levels.json here, and without
        // overwrite_existing copy_file throws when its target exists.
        fs::copy_file(FLOW_DATA / "levels.json", baseRoot_ / "levels.json",
                      fs::copy_options::overwrite_existing);
        ContentPaths::SetRoot(baseRoot_.string());
        GameServices::Reset();
    }
    void TearDown() override {
        // Stopping comes first because quitting is a save point: the save goes into dir_, which
        // must still exist then. A test that has already called Stop loses nothing, as a second
        // call returns at once.
        Stop();
        ContentPaths::SetRoot(oldRoot_);
        fs::remove_all(dir_);
    }

    // A copy of the shipped content whose game settings time every stage.
    void UseTimedContent(float seconds) {
        // Call this before Start, which is where the settings are loaded. UseLevels writes to the
        // same directory, and the copy does not overwrite, so a test uses one of the two helpers
        // and uses it once.
        const fs::path content = dir_ / "content";
        fs::copy(baseRoot_, content, fs::copy_options::recursive);
        // Replaces game.json as a whole: for 2 seconds the file holds just {"gameplayTimer":
        // {"enabled": true, "newValue": 2}}. The stream is a temporary, closed at the end of the
        // statement, so the text is on disk before the root is switched.
        std::ofstream(content / "game.json")
            << R"({"gameplayTimer": {"enabled": true, "newValue": )" << seconds << "}}";
        ContentPaths::SetRoot(content.string());
    }

    // A copy of the shipped content with its own levels, every stage timed when seconds are given.
    void UseLevels(const std::string& levelsJson, float timedSeconds = 0) {
        // Works on a copy of baseRoot_, so whatever the caller does not replace, such as game.json
        // when timedSeconds is 0, stays as in the base content. It must run before Start.
        const fs::path content = dir_ / "content";
        fs::copy(baseRoot_, content, fs::copy_options::recursive);
        std::ofstream(content / "levels.json") << levelsJson;
        if (timedSeconds > 0)
            std::ofstream(content / "game.json")
                << R"({"gameplayTimer": {"enabled": true, "newValue": )" << timedSeconds << "}}";
        ContentPaths::SetRoot(content.string());
    }

    // Start-up, loading and the game scene; returns once the first level is on the board. A script given
    // here is played as the game's command line would: its time 0 is that level's load.
    void Start(int startLevel = -1, const std::string& scriptPath = {}) {
        std::optional<ReplayScript> script;
        // The script is read before the app exists, so one that does not parse ends Start with the
        // parser's message and nothing to take down.
        if (!scriptPath.empty()) {
            std::string error;
            script = ReplayScript::Load(scriptPath, error);
            ASSERT_TRUE(script) << error;
        }
        app_ = std::make_unique<Platform::App>();
        Platform::Input::AttachTo(*app_);
        // The listeners go in before Bootstrap::Start so that events of the very first load are
        // counted too. They capture this, hence the tokens, with which Stop removes them again.
        eventToken_ = GameTranscript::Listen([this](const std::string& line) { ++events[line]; });
        completedToken_ = GameController::LevelCompletedShown().Add([this] { ++completedPages; });
        failedToken_ = GameController::LevelFailedShown().Add([this] { ++failedPages; });
        auto settings = Bootstrap::LoadSettings();
        ASSERT_TRUE(settings);
        // Drops the pointer to the previous run's runner, which went away with that run's app.
        // Play treats null as having no script.
        runner_ = nullptr;
        // The scene is made inside this callback, and the runner is added right after the
        // controller, with no frame in between. The start level and the script are captured by
        // value, so the callback does not depend on the locals of Start.
        Bootstrap::Start(*app_, settings, [this, startLevel, script] {
            GameSceneOptions o;
            o.startLevel = startLevel;
            o.onReady = [] { GameLoading::MarkAsReadyToHide(); };
            if (withSceneUI) GameSceneUI::AddTo(o);
            // With the scene UI on, this hook is left alone, so that nothing GameSceneUI::AddTo
            // put into the options is overwritten.
            if (withSkins && !withSceneUI)
                o.initBeforeLevelController = [](Platform::GameObject&) { BoardSkins::Init(); };
            controller_ = GameController::Create(*app_, std::move(o));
            if (controller_ && script) {
                runner_ = controller_->gameObject().AddComponent<ReplayRunner>();
                runner_->Init(*app_, *script, nullptr);
            }
        });
        // Each wait is bounded, so a load that does not finish ends in the assertions below
        // instead of hanging the run. 1000 steps are about 16.7 seconds of game time.
        for (int i = 0; i < 1000 && !LevelController::Level() && !controller_; ++i)
            app_->Step(DT);
        // A player past level 1 starts on the menu (none in this scene): open the saved level as it would.
        for (int i = 0; i < 3 && !LevelController::Level(); ++i)
            app_->Step(DT);
        // A start level of -1 means that the save decides. The saved level is opened here only if
        // the scene has not already put a level on the board by itself.
        if (controller_ && !LevelController::Level() && startLevel < 0)
            GameController::LoadLevel(LevelController::DisplayedLevelIndex());
        for (int i = 0; i < 1000 && !LevelController::Level(); ++i)
            app_->Step(DT);
        ASSERT_TRUE(controller_);
        ASSERT_TRUE(LevelController::Level());
    }

    // The order matters: the quit save runs while the app is still whole, the listeners go before
    // the app is destroyed, and the services are torn down last because the scene's components may
    // still leave something in them. Without an app it does nothing, so TearDown can call it after
    // a test has.
    void Stop() {
        if (!app_) return;
        app_->Quit();  // the quit save point
        Bootstrap::Shutdown();
        GameTranscript::Stop(eventToken_);
        GameController::LevelCompletedShown().Remove(completedToken_);
        GameController::LevelFailedShown().Remove(failedToken_);
        app_.reset();
        GameServices::Teardown();  // what the scene's last components left behind
        // Start's first wait also ends when controller_ is set, so a stale pointer would cut the
        // next start short.
        controller_ = nullptr;
    }

    // Runs the script given to Start to its end.
    ReplayRunner::Result Play(std::string* failure = nullptr) {
        // Without a runner, because Start was given no script or ended early, the result is Failed
        // rather than a crash.
        if (!runner_) return ReplayRunner::Result::Failed;
        // The limit is 7200 steps, or 120 seconds of game time. A script still going by then
        // returns Running, which the tests' comparison with Passed rejects.
        for (int i = 0; i < 60 * 120 && runner_->result() == ReplayRunner::Result::Running; ++i)
            app_->Step(DT);
        // Drops any quit request left over from the end of the script, since many tests go on
        // stepping the same app afterwards.
        app_->ClearQuit();
        if (failure) *failure = runner_->failure();
        return runner_->result();
    }

    // Runs whole steps and cuts off the fraction, so a wait can be one step short: 1 / DT comes
    // out just under 60 in float, which makes 59 steps. Tests that wait for a certain moment
    // therefore need a margin around it.
    void StepSeconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / DT); i < n; ++i)
            app_->Step(DT);
    }

    // Counts transcript lines by their full text. Asking for a line that did not occur yields 0,
    // so absence can be tested directly. Start does not reset the counts; a test that restarts the
    // game and counts again has to clear them itself.
    std::map<std::string, int> events;
    int completedPages = 0, failedPages = 0;
    fs::path dir_;
    std::string oldRoot_;
    fs::path baseRoot_;
    std::unique_ptr<Platform::App> app_;
    // Neither this pointer nor runner_ owns its object; both are good only between Start and Stop.
    GameController* controller_ = nullptr;
    ReplayRunner* runner_ = nullptr;
    // Both flags are read while Start builds the scene, so they must be set before it.
    bool withSkins = false;
    bool withSceneUI = false;  // the real pages, skin store and advertising
    uint64_t eventToken_ = 0, completedToken_ = 0, failedToken_ = 0;
};

// Records what the flow asks of the game page, and holds the stage transition until told to cover.
struct RecordingPage final : IGamePage {
    // Keeps the callback instead of running it. A test calls pending() itself to play the moment
    // when the page covers the screen, and can do other things in the meantime.
    void ShowStageComplete(std::function<void()> onCovered) override { pending = std::move(onCovered); }
    void ShowGamePage() override { ++pageShown; }
    // Answers at once, unlike ShowStageComplete, so leaving a level needs no further help from the
    // test.
    void HideGamePage(std::function<void()> onHidden) override {
        ++pageHidden;
        if (onHidden) onHidden();
    }
    void UpdateLevelNumber(int number) override { levelNumber = number; }
    void SpawnLevelStages(int count) override { stageCount = count; }
    // Kept as a list, so that a test sees the order of the stages and any repeated call, not just
    // the last stage.
    void SetActiveStage(int index) override { activeStages.push_back(index); }
    void ShowNoMoreMovesIndicator() override { ++hintShown; }
    void HideNoMoreMovesIndicator(bool) override { ++hintHidden; }
    std::function<void()> pending;
    int levelNumber = 0, stageCount = 0, hintShown = 0, hintHidden = 0, pageShown = 0, pageHidden = 0;
    std::vector<int> activeStages;
};

TEST_F(GameFlowTest, FirstLevelIsCompletedByTaps) {
    Start(0, ShippedReplay("level1.tap"));
    EXPECT_EQ(events["level-loaded 1"], 1);
    // The message is streamed after the comparison has run Play, so it carries the runner's reason
    // if the script did not pass.
    std::string failure;
    EXPECT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;
    EXPECT_EQ(events["plank-removed"], 1);
    EXPECT_EQ(events["level-complete 1"], 1);
    EXPECT_EQ(completedPages, 1);
    EXPECT_FALSE(GameController::IsGameActive());
    EXPECT_FALSE(LevelController::IsRaycastEnabled());
    // Completion itself moves the saved index on to the second level; nobody has pressed on from
    // the page yet.
    EXPECT_EQ(LevelSave::Get()->DisplayLevelIndex, 1);
    EXPECT_EQ(LevelSave::Get()->MaxReachedLevelIndex, 1);
    EXPECT_TRUE(LevelController::FirstTimeCompletedLevel());
    EXPECT_EQ(LevelController::GetCurrentLevelReward(), GameController::Data().CoinsRewardPerLevel());
    // A second report of the end opens nothing more.
    GameController::OnLevelCompleted();
    EXPECT_EQ(completedPages, 1);
}

// Switching skins mid-level restyles what is on the board without moving it, the level plays on to its
// end, and the choice is there again after a restart.
TEST_F(GameFlowTest, ASkinChosenMidLevelRestylesTheBoardInPlaceAndSurvivesARestart) {
    withSkins = true;
    Start(1, ShippedReplay("level2.tap"));
    SkinsController* skins = SkinsController::Instance();
    ASSERT_TRUE(skins);
    EXPECT_TRUE(skins->IsSkinSelected("Skin Wood"));
    StageLoader* loader = LevelController::GetStageLoader();
    ASSERT_TRUE(loader && loader->BaseBoard());
    auto boardTexture = [&] {
        return loader->BaseBoard()->gameObject().GetComponent<Platform::SpriteRenderer>()->sprite().texture;
    };
    auto plankTexture = [](PlankBehavior* p) {
        return p->gameObject().GetComponent<Platform::SpriteRenderer>()->sprite().texture;
    };
    // Holding the old texture keeps it alive, so a new one cannot turn up at the same address and
    // be mistaken for it. The same goes for the plank textures below.
    const auto woodBoard = boardTexture();
    // A copy of the list, compared later with the loader's own. Equal pointers in equal order show
    // that the planks were restyled and not built anew.
    const std::vector<PlankBehavior*> planks = loader->Planks();
    ASSERT_FALSE(planks.empty());
    std::vector<Platform::Vector3> places;
    std::vector<std::shared_ptr<const Platform::Texture>> woodPlanks;
    for (PlankBehavior* p : planks) {
        places.push_back(p->transform().position());
        woodPlanks.push_back(plankTexture(p));
    }

    // The second argument also selects the skin, as the checks below and after the restart rely
    // on. No frame is stepped before those checks, so the restyling has to happen within this
    // call.
    skins->UnlockSkin("Skin Metal", true);
    const SkinPalette& steel = *SkinPalettes::Find("Steel");
    EXPECT_NE(boardTexture(), woodBoard);
    EXPECT_EQ(loader->Planks(), planks);
    for (std::size_t i = 0; i < planks.size(); ++i) {
        EXPECT_EQ(planks[i]->transform().position(), places[i]);
        EXPECT_NE(plankTexture(planks[i]), woodPlanks[i]);
        // Layers beyond the palette wrap around: with N colours, layer N takes the first colour
        // again.
        Platform::Color want = steel.layerColors[static_cast<std::size_t>(planks[i]->Layer()) % steel.layerColors.size()];
        EXPECT_EQ(planks[i]->Color(), want);
    }
    std::string failure;
    EXPECT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;

    // Stop writes the save and Start reads it back from the same data directory. The start level
    // is given so that the board is built whatever level the save holds.
    Stop();
    Start(1);
    EXPECT_TRUE(SkinsController::Instance()->IsSkinSelected("Skin Metal"));
    EXPECT_TRUE(SkinsController::Instance()->IsSkinUnlocked("Skin Wood"));
    EXPECT_NE(LevelController::GetStageLoader()->BaseBoard()->gameObject().GetComponent<Platform::SpriteRenderer>()->sprite().texture, woodBoard);
}

// The store page sells a skin once for a double tap, the board on screen takes it at once, and both the
// purchase and the choice are there after a restart.
TEST_F(GameFlowTest, BuyingASkinInTheStoreRestylesTheBoardAndSurvivesARestart) {
    withSceneUI = true;
    Start(1);
    // Enough for the metal skin but not for the candy one afterwards: the purchase takes 500 and
    // leaves 100.
    CurrenciesController::Set(CurrencyType::Coins, 600);
    StageLoader* loader = LevelController::GetStageLoader();
    auto boardTexture = [&] {
        return loader->BaseBoard()->gameObject().GetComponent<Platform::SpriteRenderer>()->sprite().texture;
    };
    const auto before = boardTexture();
    UIController::ShowPage<UISkinStore>();
    StepSeconds(1);
    auto* page = UIController::GetPage<UISkinStore>();
    ASSERT_TRUE(page);
    page->OnTileClicked("planks_metal");
    page->OnTileClicked("planks_metal");
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), 100);
    EXPECT_TRUE(SkinsController::Instance()->IsSkinSelected("Skin Metal"));
    EXPECT_NE(boardTexture(), before);
    page->OnTileClicked("planks_candy");  // 750: not enough left
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), 100);
    EXPECT_FALSE(SkinsController::Instance()->IsSkinUnlocked("Skin Candy"));

    Stop();
    Start(1);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), 100);
    EXPECT_TRUE(SkinsController::Instance()->IsSkinSelected("Skin Metal"));
    EXPECT_TRUE(SkinsController::Instance()->IsSkinUnlocked("Skin Metal"));
}

// The store's coins-for-a-video button under every fault the network can have: paid once for a video
// watched to its end, nothing otherwise, the button usable again, and the level still in play.
TEST_F(GameFlowTest, EveryAdFaultLeavesTheStoreAndTheLevelUsable) {
    withSceneUI = true;
    Start(1);
    Platform::SimulatedAdNetwork* network = AdServices::Network();
    ASSERT_TRUE(network);
    StepSeconds(1);  // the first advertisements load
    UIController::ShowPage<UISkinStore>();
    StepSeconds(1);
    auto* page = UIController::GetPage<UISkinStore>();
    ASSERT_TRUE(page);
    // One fault setting and what each of several requests in a row should pay; the length of paid
    // is the number of requests.
    struct Case {
        const char* name;
        Platform::AdFaults faults;
        std::vector<int> paid;  // per request in a row
    };
    // A load fault spares the advertisement loaded already; the request after it finds none.
    const Case cases[] = {{"none", {}, {100}},
                          {"closed early", {.closeEarly = true}, {0}},
                          {"completion reported twice", {.completeTwice = true}, {100}},
                          {"late completion", {.completionDelay = 2}, {100}},
                          {"no fill", {.noFill = true}, {100, 0}},
                          {"failed to load", {.failToLoad = true}, {0, 0}},
                          {"recovered", {}, {0, 100}}};
    // The cases share one network, so their order matters. Under "no fill" the first request still
    // shows the advertisement loaded earlier and pays 100, and the second finds none. "failed to
    // load" therefore starts empty and pays nothing twice. "recovered" also starts empty, so its
    // first request pays 0 and its second 100.
    for (const Case& c : cases) {
        network->faults = c.faults;
        for (std::size_t i = 0; i < c.paid.size(); ++i) {
            // Taken afresh for each request, so the check below sees just what this one paid.
            const int coins = CurrenciesController::Get(CurrencyType::Coins);
            page->GetCoinsForAdsButton();
            // Half a second more than a whole video, so that it has run to its end before the
            // close button is pressed.
            StepSeconds(Platform::SimulatedAdNetwork::REWARDED_LENGTH + 0.5f);
            network->PressClose();
            // Longer than the 2 seconds by which the late completion is held back, so that payment
            // too arrives before the coins are compared.
            StepSeconds(3);
            EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins) - coins, c.paid[i]) << c.name << " " << i;
            EXPECT_TRUE(page->coinsForAdsButton->interactable()) << c.name;
            EXPECT_FALSE(network->IsShowing()) << c.name;
        }
    }
    UIController::HidePage<UISkinStore>();
    StepSeconds(1);
    EXPECT_TRUE(GameController::IsGameActive());
    EXPECT_TRUE(LevelController::Level());
}

TEST_F(GameFlowTest, AFirstCompletionPaysInFullAndTheGameWaitsForThePlayer) {
    Start(1, ShippedReplay("level2.tap"));
    // The reward is checked as a difference, so the test does not depend on how many power-ups a
    // new player starts with.
    const int before = PUController::Amount(PUType::DestroyPlank);
    std::string failure;
    ASSERT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;
    ASSERT_EQ(LevelController::GetPUReward().size(), 1u);
    EXPECT_EQ(LevelController::GetPUReward()[0].Amount(), 1);
    EXPECT_EQ(LevelController::GetPUReward()[0].PowerUpType(), PUType::DestroyPlank);
    EXPECT_EQ(PUController::Amount(PUType::DestroyPlank), before + 1) << "granted once";
    StepSeconds(5);
    EXPECT_EQ(events["level-loaded 3"], 0) << "only the player moves on";
    EXPECT_FALSE(GameController::IsGameActive());
    GameController::LoadNextLevel();
    // The load is reported within the call itself; no frame has to be stepped first.
    EXPECT_EQ(events["level-loaded 3"], 1);
    // A level that was never completed before pays nothing extra yet.
    EXPECT_TRUE(LevelController::GetPUReward().empty());
}

// While the level-complete page is up, the next level's first stage gets its plank shadows made on a
// worker, so that the frame it is first drawn rasterises none of them.
TEST_F(GameFlowTest, TheNextLevelsShadowsAreMadeWhileTheCompletePageIsUp) {
    auto renderer = Platform::Renderer::CreateOffscreen(108, 192);
    ASSERT_TRUE(renderer);
    Platform::RenderSystem render(*renderer);  // frames count as drawn, though none is
    Start(0, ShippedReplay("level1.tap"));
    std::string failure;
    ASSERT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;
    // This is the time on the complete page in which the shadows are to be prepared. No frame is
    // stepped between loading the level and the checks, so drawing cannot have made them instead.
    StepSeconds(1);
    GameController::LoadNextLevel();
    ASSERT_EQ(events["level-loaded 2"], 1);
    StageLoader* loader = LevelController::GetStageLoader();
    ASSERT_TRUE(loader && !loader->Planks().empty());
    for (PlankBehavior* plank : loader->Planks()) {
        Platform::GameObject* shadow = plank->gameObject().FindChild("Shadow");
        ASSERT_TRUE(shadow);
        const Platform::Sprite& sprite = shadow->GetComponent<Platform::SpriteRenderer>()->sprite();
        ASSERT_TRUE(sprite.valid());
        // Asked for the first time here, it would only now be started and not be made.
        EXPECT_TRUE(renderer->textures().Prepare(*sprite.texture));
    }
}

TEST_F(GameFlowTest, ThreeStagesGiveTwoTransitionsAndOneCompletion) {
    Start(2, ShippedReplay("level3.tap"));
    std::string failure;
    EXPECT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;
    EXPECT_EQ(events["stage-complete 1"], 1);
    EXPECT_EQ(events["stage-complete 2"], 1);
    EXPECT_EQ(events["stage-complete 3"], 1);
    EXPECT_EQ(events["level-complete 3"], 1);
    EXPECT_EQ(completedPages, 1);
    // Stage ids count from 0, so after the third and last stage the id is 3, one past the end. The
    // transcript counts from 1.
    EXPECT_EQ(LevelController::StageId(), 3);
}

TEST_F(GameFlowTest, TimeRunningOutFailsTheLevelOnce) {
    UseTimedContent(2);
    Start(0);
    ASSERT_TRUE(LevelController::Timer());
    EXPECT_TRUE(LevelController::Timer()->IsActive());
    // Past the 2-second limit with half a second to spare.
    StepSeconds(2.5f);
    EXPECT_EQ(events["level-failed 1"], 1);
    EXPECT_EQ(failedPages, 1);
    EXPECT_FALSE(GameController::IsGameActive());
    EXPECT_FALSE(LevelController::IsRaycastEnabled());
    // More time on a level already failed must not report the failure a second time.
    StepSeconds(2);
    EXPECT_EQ(failedPages, 1);
    EXPECT_EQ(LevelSave::Get()->DisplayLevelIndex, 0);

    // A revive gives the revive's seconds on the same board; running out again fails again.
    LevelController::Countdown()->Revive();
    GameController::Revive();
    EXPECT_TRUE(GameController::IsGameActive());
    EXPECT_TRUE(LevelController::IsRaycastEnabled());
    EXPECT_TRUE(LevelController::Timer()->IsActive());
    // The revive's seconds replace the old limit and are not added to it.
    EXPECT_FLOAT_EQ(LevelController::Timer()->MaxTime(), GameController::Data().AdditionalTimerTimeOnFail());
    StepSeconds(GameController::Data().AdditionalTimerTimeOnFail() + 0.5f);
    EXPECT_EQ(failedPages, 2);
}

TEST_F(GameFlowTest, AFailedLevelStandsStillUntilARevive) {
    // Two stages of the first level's bar. The move is made within the second; the bar reaches the
    // catcher after the time ran out.
    const std::string bar = R"({"holePositions": [{"position": [0, 1.5], "hasScrew": false},
                                                   {"position": [0, -0.5], "hasScrew": true}],
        "planksData": [{"plankType": "Normal_size_2", "plankLayer": 0, "position": [0, -1.5],
                        "rotation": [0, 0, 90], "screwsPositions": [[1, 0], [-1, 0]]}]})";
    // The bar is turned by 90 degrees, so its hole at [1, 0] lies at (0, 1) from its centre (0,
    // -1.5), which is the screw's hole at (0, -0.5). That one screw holds it, and moving the screw
    // to (0, 1.5) lets it fall. Both stages use the same board, with 1 second on the clock.
    UseLevels(R"({"levels": [{"stages": [)" + bar + "," + bar + "]}]}", 1);
    const fs::path script = dir_ / "late.tap";
    // The screw is picked up at 0.2 and put down at 0.8, just inside the 1-second limit, so the
    // time runs out while the bar is falling. The wait gives the bar time to reach the catcher.
    std::ofstream(script) << "tap 0.2 0 -0.5\ntap 0.8 0 1.5\nwait 5\n";
    std::vector<std::string> order;
    // A listener of its own, because events holds counts and not the order. It is added before
    // Start to catch the load, and removed below because it refers to a local vector.
    auto token = GameTranscript::Listen([&order](const std::string& line) { order.push_back(line); });
    Start(0, script.string());
    std::string failure;
    EXPECT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;
    // The bar is still removed after the failure, but no stage-complete follows: a failed level
    // does not move on.
    EXPECT_EQ(order, (std::vector<std::string>{"level-loaded 1", "screw-selected 0.00 -0.50",
                                               "screw-moved 0.00 1.50", "level-failed 1", "plank-removed"}));
    EXPECT_EQ(failedPages, 1);
    EXPECT_EQ(completedPages, 0);
    EXPECT_TRUE(LevelController::IsLevelFailed());
    EXPECT_EQ(LevelController::StageId(), 0);
    EXPECT_EQ(LevelSave::Get()->DisplayLevelIndex, 0);
    EXPECT_EQ(LevelSave::Get()->MaxReachedLevelIndex, 0);

    // The revive finds the stage cleared and moves on to the next one.
    order.clear();
    LevelController::Countdown()->Revive();
    GameController::Revive();
    StepSeconds(0.1f);
    GameTranscript::Stop(token);
    EXPECT_EQ(order, std::vector<std::string>{"stage-complete 1"});
    EXPECT_FALSE(LevelController::IsLevelFailed());
    EXPECT_EQ(LevelController::StageId(), 1);
    // One bar again, this time the second stage's.
    EXPECT_EQ(LevelController::GetStageLoader()->AmountOfPlanks(), 1);
    EXPECT_TRUE(LevelController::Timer()->IsActive());
}

// A damaged save can hold any number: the level played and the one stored are within range.
TEST_F(GameFlowTest, LevelIndicesOutsideTheRangeAreClampedAndStored) {
    Start(0);
    // Changed in memory only; the save made by Stop puts the bad values on disk for the next start
    // to read.
    LevelSave::Get()->DisplayLevelIndex = -3;
    LevelSave::Get()->MaxReachedLevelIndex = -7;
    Stop();
    RecordingPage page;
    // Set before Start so that the page hears about the first level too.
    LevelController::SetGamePage(&page);
    events.clear();
    Start();
    EXPECT_EQ(events["level-loaded 1"], 1);
    EXPECT_EQ(page.levelNumber, 1);
    EXPECT_EQ(LevelSave::Get()->DisplayLevelIndex, 0);
    EXPECT_EQ(LevelSave::Get()->MaxReachedLevelIndex, 0);

    // Tries both ends of the range, one step past each of them, and the extremes of int.
    constexpr int MAX = LevelController::MAX_LEVEL_INDEX;
    const std::pair<int, int> cases[] = {{-1, 0}, {INT_MIN, 0}, {MAX, MAX}, {MAX + 1, MAX}, {INT_MAX, MAX}};
    for (auto [asked, played] : cases) {
        GameController::LoadLevel(asked);
        EXPECT_EQ(LevelSave::Get()->DisplayLevelIndex, played) << asked;
        EXPECT_EQ(page.levelNumber, played + 1) << asked;
        EXPECT_TRUE(LevelController::Level()) << asked;
    }
    // The last case asked for INT_MAX and was stored as MAX, so that is what the restart has to
    // find.
    Stop();
    Start();
    EXPECT_EQ(LevelController::DisplayedLevelIndex(), MAX) << "the clamped index is what the file holds";
}

TEST_F(GameFlowTest, ReplayingARandomLevelKeepsIt) {
    Start(0);
    // Far past the authored levels: endless play draws one.
    GameController::LoadLevel(7);
    // Compared by address: a replay has to give the very same level data, where a new draw could
    // pick another level.
    const LevelData* drawn = LevelController::Level();
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(LevelSave::Get()->IsPlayingRandomLevel);
    for (int i = 0; i < 5; ++i) {
        GameController::ReplayLevel();
        EXPECT_EQ(LevelController::Level(), drawn);
        EXPECT_TRUE(GameController::IsGameActive());
        EXPECT_EQ(LevelController::DisplayedLevelIndex(), 7);
    }
}

TEST_F(GameFlowTest, ReplayStageAndReturnToMenuKeepTheFlowConsistent) {
    Start(2);
    ASSERT_EQ(LevelController::StageId(), 0);
    GameController::ReplayStage();
    StepSeconds(0.2f);
    EXPECT_TRUE(GameController::IsGameActive());
    // Two planks, not four: replaying the stage removes the old ones before it builds it again.
    EXPECT_EQ(LevelController::GetStageLoader()->AmountOfPlanks(), 2);
    int left = 0;
    LevelController::LevelLeft().Add([&left] { ++left; });
    GameController::ReturnToMenu();
    EXPECT_FALSE(GameController::IsGameActive());
    EXPECT_EQ(left, 1);
    EXPECT_EQ(LevelController::GetStageLoader()->AmountOfPlanks(), 0);
}

TEST_F(GameFlowTest, TheMapShowsWithTheMenuAndHidesForALevelAlsoWhenLeftAndReopenedQuickly) {
    withSceneUI = true;
    Start(0);
    MapBehavior* map = MapBehavior::instance;
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsShown());
    // Each level starts before the column hidden for it has been unloaded; the new columns must not suffer.
    for (int round = 0; round < 3; ++round) {
        GameController::ReturnToMenu();
        StepSeconds(0.3f);
        EXPECT_TRUE(map->IsShown());
        GameController::LoadLevel(0);
        StepSeconds(0.3f);
        EXPECT_FALSE(map->IsShown());
        EXPECT_TRUE(map->LoadedChunks().empty());
    }
    GameController::ReturnToMenu();
    // Long enough for the columns left over from the quick rounds to be unloaded, so that what
    // remains is the last menu's own map.
    StepSeconds(3);
    ASSERT_TRUE(map->IsShown());
    ASSERT_FALSE(map->LoadedChunks().empty());
    EXPECT_EQ(map->UnloadingCount(), 0u);
    for (const MapChunkBehavior* c : map->LoadedChunks()) EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_EQ(map->LoadedChunks().front()->ChunkId(), 0);  // level 1 is the current one
}

TEST_F(GameFlowTest, ProgressSurvivesARestart) {
    Start(0, ShippedReplay("level1.tap"));
    ASSERT_EQ(Play(), ReplayRunner::Result::Passed);
    // Stopped straight after the completion, without moving on, so the restart shows that
    // completing a level is enough to save the progress.
    Stop();
    events.clear();
    Start();
    EXPECT_EQ(events["level-loaded 2"], 1);
    EXPECT_EQ(LevelController::DisplayedLevelIndex(), 1);
    EXPECT_EQ(LevelController::MaxReachedLevelIndex(), 1);
}

TEST_F(GameFlowTest, TheDeveloperLevelSwitcherStaysWithinTheLevels) {
    Start(0);
    UIGame* page = GameSceneUI::Build();
    ASSERT_TRUE(page);
    // The typed text is the level number from 1, while index is the expected level index from 0:
    // typing 2 gives index 1.
    struct Step {
        const char* what;
        std::function<void()> act;
        int index;
    };
    const std::vector<Step> steps{
        {"typed 2", [page] { page->OnLevelInputUpdatedDev("2"); }, 1},
        {"typed past the last level", [page] { page->OnLevelInputUpdatedDev("99"); }, 2},
        {"next at the last level", [page] { page->NextLevelDev(); }, 2},
        {"typed 0", [page] { page->OnLevelInputUpdatedDev("0"); }, 0},
        {"previous at the first level", [page] { page->PrevLevelDev(); }, 0},
        {"typed a negative number", [page] { page->OnLevelInputUpdatedDev("-5"); }, 0},
        {"next", [page] { page->NextLevelDev(); }, 1},
        {"typed what is no number", [page] { page->OnLevelInputUpdatedDev("3x"); }, 1},
        {"typed nothing", [page] { page->OnLevelInputUpdatedDev(""); }, 1},
    };
    for (const Step& step : steps) {
        step.act();
        app_->Step(DT);
        EXPECT_EQ(LevelSave::Get()->DisplayLevelIndex, step.index) << step.what;
        // Within the authored levels the displayed index and the real one agree.
        EXPECT_EQ(LevelSave::Get()->RealLevelIndex, step.index) << step.what;
        EXPECT_EQ(LevelController::DisplayedLevelIndex(), step.index) << step.what;
        EXPECT_TRUE(GameController::IsGameActive()) << step.what;
    }
    // A switch replays the level it lands on, even one held at an end; text that is no number loads nothing.
    EXPECT_EQ(events["level-loaded 1"], 4);
    // Level 1 was loaded by Start, "0", "previous" and "-5", which makes 4; level 2 by "2" and
    // "next"; level 3 by "99" and "next at the last level".
    EXPECT_EQ(events["level-loaded 2"], 2);
    EXPECT_EQ(events["level-loaded 3"], 2);
}

TEST_F(GameFlowTest, TheNextStageIsBuiltOnlyOnceThePageCoversTheScreen) {
    RecordingPage page;
    LevelController::SetGamePage(&page);
    const fs::path script = dir_ / "stage1.tap";
    // Four moves, each a tap on a screw and a tap on a free hole. The first two free (-1, 0) and
    // (1, 0), which the last two then fill. The script ends at the first stage's completion, so
    // Play returns with the transition still open.
    std::ofstream(script) << "tap 0.5 -1 0\ntap 1.1 -2 2\ntap 2.0 1 0\ntap 2.6 2 2\ntap 4.0 0 1\n"
                             "tap 4.6 -1 0\ntap 5.8 0 -1\ntap 6.4 1 0\nwait 9\nexpect stage-complete 1\n";
    Start(2, script.string());
    EXPECT_EQ(page.levelNumber, 3);
    EXPECT_EQ(page.stageCount, 3);
    EXPECT_EQ(page.pageShown, 1);
    std::string failure;
    ASSERT_EQ(Play(&failure), ReplayRunner::Result::Passed) << failure;
    ASSERT_TRUE(page.pending);
    // The level has already counted on to stage 1, but the page has been told of stage 0 alone:
    // the new stage waits for the callback.
    EXPECT_EQ(page.activeStages, std::vector<int>{0});
    EXPECT_EQ(LevelController::StageId(), 1);
    EXPECT_EQ(events["level-complete 3"], 0);
    page.pending();
    // The stage is not expected at once after the callback; it has two frames to appear.
    app_->Step(DT);
    app_->Step(DT);
    EXPECT_EQ(page.activeStages, (std::vector<int>{0, 1}));
    EXPECT_EQ(LevelController::GetStageLoader()->AmountOfPlanks(), 2);
    EXPECT_EQ(LevelController::DestroyedPlanksCounter(), 0);
}

TEST_F(GameFlowTest, ATransitionThatEndsAfterTheLevelWasLeftBuildsNothing) {
    RecordingPage page;
    LevelController::SetGamePage(&page);
    const fs::path script = dir_ / "stage1.tap";
    std::ofstream(script) << "tap 0.5 -1 0\ntap 1.1 -2 2\ntap 2.0 1 0\ntap 2.6 2 2\ntap 4.0 0 1\n"
                             "tap 4.6 -1 0\ntap 5.8 0 -1\ntap 6.4 1 0\nwait 9\nexpect stage-complete 1\n";
    Start(2, script.string());
    ASSERT_EQ(Play(), ReplayRunner::Result::Passed);
    ASSERT_TRUE(page.pending);
    EXPECT_EQ(page.pageHidden, 0) << "a stage end keeps the page";
    GameController::ReturnToMenu();
    EXPECT_EQ(page.pageHidden, 1);
    // The page covers the screen only now, after the player has left. The callback must find
    // nothing to do: no planks, no second active stage and no running timer.
    page.pending();
    StepSeconds(0.2f);
    EXPECT_EQ(LevelController::GetStageLoader()->AmountOfPlanks(), 0);
    EXPECT_EQ(page.activeStages, std::vector<int>{0});
    EXPECT_FALSE(LevelController::Timer()->IsActive());
}

TEST_F(GameFlowTest, ABoardWithoutMovesShowsTheHintOnTheSixthCheck) {
    // The only free hole lies under the bar, which has no hole there.
    UseLevels(R"({"levels": [{"stages": [{
        "holePositions": [{"position": [0, 0], "hasScrew": false},
                          {"position": [-1, 0], "hasScrew": true}, {"position": [1, 0], "hasScrew": true}],
        "planksData": [{"plankType": "Normal_size_2", "plankLayer": 0, "position": [0, 0],
                        "screwsPositions": [[-1, 0], [1, 0]]}]}]}]})");
    RecordingPage page;
    LevelController::SetGamePage(&page);
    Start(0);
    StepSeconds(1);
    EXPECT_FALSE(LevelController::HasPlayableHole());
    // 2.9 seconds in all so far, just before the sixth check; the next wait goes to 3.2 seconds,
    // just past it.
    StepSeconds(1.9f);
    EXPECT_EQ(page.hintShown, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(page.hintShown, 1);
    // Shown once, not again at every later check.
    StepSeconds(2);
    EXPECT_EQ(page.hintShown, 1);
    EXPECT_EQ(page.hintHidden, 0);
}

TEST_F(GameFlowTest, AFreeHoleHidesTheHintAtEveryCheck) {
    RecordingPage page;
    LevelController::SetGamePage(&page);
    Start(0);
    EXPECT_TRUE(LevelController::HasPlayableHole());
    StepSeconds(3.2f);
    EXPECT_EQ(page.hintShown, 0);
    // Six checks fit into 3.2 seconds, and each of them hides the hint, though it was not shown.
    EXPECT_EQ(page.hintHidden, 6);
}

TEST(CameraScalerTest, NarrowCamerasAreWidenedToTheMinimumHalfWidth) {
    // The half width is size * width / height. In the first case it is 5 * 0.5625 = 2.8125, below
    // 6, so the size grows to 5 * 6 / 2.8125, about 10.67. The second has about 8.89 and the third
    // exactly 6, so both keep their size.
    struct Case {
        int width, height;
        float size, minWidth, expected;
    } cases[] = {
        {720, 1280, 5, 6, 5 * 6 / (5 * 720.0f / 1280)},  // narrow: zoomed out
        {1280, 720, 5, 6, 5},                            // wide enough: kept
        {600, 1000, 10, 6, 10},                          // exactly minWidth: kept
    };
    for (const Case& c : cases) {
        Platform::GameObject object("Camera");
        auto* camera = object.AddComponent<Platform::Camera>();
        camera->SetTargetSize(c.width, c.height);
        camera->SetOrthographicSize(c.size);
        CameraScaler::Widen(*camera, c.minWidth);
        EXPECT_NEAR(camera->orthographicSize(), c.expected, 1e-4f) << c.width << "x" << c.height;
        // Only a camera that was widened ends up exactly at the minimum; one that was wide enough
        // may lie above it.
        if (c.expected != c.size) {
            EXPECT_NEAR(camera->aspect() * camera->orthographicSize(), c.minWidth, 1e-4f);
        }
    }
}

}  // namespace
