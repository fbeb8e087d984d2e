/*
 * Runs the game's start-up on a simulated App, frame by frame, and checks what is created, in
 * which order and when loading ends. A module list goes to Bootstrap::Start together with a
 * callback that builds the game; the App is then stepped until GameLoading reports the finish.
 * Much of the state involved is static, so the fixture sets the data folder before it makes the
 * App and shuts Bootstrap down before it destroys it. Listeners must be added before the load
 * whose events they are to see.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "framework/tween/TweenInitModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Screen.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"
#include "startup/Bootstrap.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/LoadingGraphics.h"
#include "startup/ScreenSettings.h"
#include "startup/ServiceModules.h"

using namespace Tallowick;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

constexpr float DT = 1.0f / 60;

// Where a RecordingModule writes its name. Modules belong to the settings and know nothing of the
// fixture, so they reach its vector through this pointer; while it is null they record nothing.
std::vector<std::string>* gCreated = nullptr;

struct RecordingModule : InitModule {
    explicit RecordingModule(std::string n) : name(std::move(n)) {}
    std::string ModuleName() const override { return name; }
    void CreateComponent() override {
        if (gCreated) gCreated->push_back(name);
    }
    std::string name;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCreated = &created;
        dir_ =
            (std::filesystem::temp_directory_path() / ("tw_startup_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir_);
        Platform::Storage::SetPersistentDataPath(dir_);
        app = std::make_unique<Platform::App>();
    }
    void TearDown() override {
        Bootstrap::Shutdown();
        app.reset();
        gCreated = nullptr;
        std::filesystem::remove_all(dir_);
    }

    // Puts a null entry and a real module between two recording ones, so four entries leave two
    // names in created. The manual flag does not go into the returned settings: it switches the
    // static GameLoading mode right here, before the load starts.
    std::shared_ptr<ProjectInitSettings> Settings(bool manual = false) {
        auto s = std::make_shared<ProjectInitSettings>();
        s->Add(std::make_unique<RecordingModule>("first"));
        s->Add(nullptr);  // an empty entry is skipped
        s->Add(std::make_unique<TweenInitModule>());
        s->Add(std::make_unique<RecordingModule>("last"));
        if (manual) GameLoading::EnableManualControlMode();
        return s;
    }
    void StartGame(std::shared_ptr<ProjectInitSettings> s, bool markReady = true) {
        // The callback keeps the fixture's address and runs later, when the game scene is built,
        // so the fixture must outlive the load. With markReady false the test has to call
        // MarkAsReadyToHide itself.
        Bootstrap::Start(*app, std::move(s), [this, markReady] {
            ++gameBuilds;
            if (markReady) GameLoading::MarkAsReadyToHide();
        });
    }
    // The limit keeps a load that hangs from hanging the test: 2000 frames are about 33 s.
    // Reaching it is no failure here, so callers check for the finish themselves.
    int StepUntilFinished(int limit = 2000) {
        int frames = 0;
        while (!GameLoading::IsFinished() && frames < limit) {
            app->Step(DT);
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<Platform::App> app;
    std::vector<std::string> created;
    int gameBuilds = 0;
    std::string dir_;
};

}  // namespace

TEST_F(StartupTest, ModulesRunOnceInListOrderAndTheStartupObjectSurvives) {
    StartGame(Settings());
    // Checked before any Step: the modules have run by the time Bootstrap::Start returns.
    EXPECT_EQ(created, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(Initializer::IsInititalized());
    ASSERT_NE(Tween::Host(), nullptr);
    EXPECT_EQ(&Tween::Host()->gameObject(), Initializer::InitializerObject())
        << "services ride on the start-up object";
    EXPECT_TRUE(Initializer::IsModuleInitialized<TweenInitModule>());
    EXPECT_FALSE(Initializer::IsModuleInitialized<AudioInitModule>());

    StepUntilFinished();
    EXPECT_EQ(app->scenes().activeScene()->name(), "Game");
    EXPECT_EQ(gameBuilds, 1);
    ASSERT_NE(Initializer::InitializerObject(), nullptr);
    EXPECT_EQ(Initializer::InitializerObject()->scene(), &app->scenes().persistentScene());
}

TEST_F(StartupTest, ASecondBootstrapCreatesNothingAndStartsNoSecondLoad) {
    StartGame(Settings());
    StepUntilFinished();
    created.clear();
    int finished = 0;
    GameLoading::OnLoadingFinished.Add([&] { ++finished; });
    // Back to the bootstrap scene: a second start-up object appears.
    app->scenes().LoadScene(0);
    // 300 frames are 5 s, well past the two-second minimum, so a second load would have had time
    // to finish and be counted.
    app->StepFrames(300);
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(gameBuilds, 1);
}

TEST_F(StartupTest, AFastLoadStillShowsTheScreenForTwoSecondsOfRealTimeWithFullProgress) {
    std::vector<std::pair<float, std::string>> events;
    GameLoading::OnLoading.Add([&](float state, const std::string& m) { events.emplace_back(state, m); });
    // Below any real time, so the lower bound fails if the finish event does not come.
    float finishedAt = -1;
    GameLoading::OnLoadingFinished.Add([&] { finishedAt = Platform::Time::realtimeSinceStartup(); });
    StartGame(Settings());
    // The game time is frozen: only real time counts.
    Platform::Time::SetTimeScale(0);
    StepUntilFinished();
    EXPECT_GE(finishedAt, GameLoading::MINIMUM_LOADING_TIME);
    EXPECT_LT(finishedAt, GameLoading::MINIMUM_LOADING_TIME + 0.1f);
    ASSERT_FALSE(events.empty());
    // The first event comes from SetLoadingMessage before any load started; the routine's own carry 1.0.
    EXPECT_EQ(events.front(), (std::pair<float, std::string>{0.0f, "Loading.."}));
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_EQ(events[i].first, 1.0f);
    EXPECT_EQ(events.back().second, "Done");
}

// A window caps a long frame's delta; the time the frame really took still counts towards the minimum, so
// the screen does not stay up past it by what the cap cut off.
TEST_F(StartupTest, ALongFrameWithItsDeltaCappedCountsItsRealTimeTowardsTheMinimum) {
    float finishedAt = -1;
    int framesAfterLongOne = 0;
    GameLoading::OnLoadingFinished.Add([&] { finishedAt = Platform::Time::realtimeSinceStartup(); });
    StartGame(Settings());
    app->Step(DT);
    app->Step(0.1f, 0.5f);  // half a second spent, a tenth of one stepped
    // The first argument drives game time: 1/60 + 0.1 is about 0.117 s here, while the real clock
    // has moved 1/60 + 0.5, about 0.517 s. Of a two-second minimum 1.483 s are left, 89 frames, so
    // the bound of 93 below has room for four more.
    EXPECT_FLOAT_EQ(Platform::Time::unscaledTime(), DT + 0.1f);
    while (!GameLoading::IsFinished() && framesAfterLongOne < 2000) {
        app->Step(DT);
        ++framesAfterLongOne;
    }
    EXPECT_GE(finishedAt, GameLoading::MINIMUM_LOADING_TIME);
    EXPECT_LT(finishedAt, GameLoading::MINIMUM_LOADING_TIME + 0.1f);
    // 1.5 s at 60 Hz and the frames that end the routine, not the 1.9 s the capped delta would leave.
    EXPECT_LE(framesAfterLongOne, 93);
    // A real delta below the stepped one counts as the stepped one: the real clock never runs behind.
    const float before = Platform::Time::realtimeSinceStartup();
    app->Step(DT, 0);
    EXPECT_FLOAT_EQ(Platform::Time::realtimeSinceStartup(), before + DT);
}

TEST_F(StartupTest, WithNoTasksTheSceneLoadStartsOnTheFirstStep) {
    StartGame(Settings());
    app->Step(DT);  // the start-up object's first frame starts the routine, which asks for the scene at once
    app->Step(DT);  // the loader builds it in the background
    EXPECT_EQ(app->scenes().activeScene()->name(), "Bootstrap") << "activation waits for the routine";
    app->Step(DT);
    EXPECT_EQ(app->scenes().activeScene()->name(), "Game");
}

TEST_F(StartupTest, TasksRunInOrderBeforeTheSceneLoads) {
    // Completes inside its own Activate call, so the log shows the order alone. log and name have
    // to be set before the start, as Activate uses both.
    struct Task : LoadingTask {
        std::vector<std::string>* log;
        std::string name;
        void Activate() override {
            isActive = true;
            log->push_back(name);
            CompleteTask();
        }
    };
    std::vector<std::string> log;
    for (const char* n : {"a", "b"}) {
        auto t = std::make_shared<Task>();
        t->log = &log;
        t->name = n;
        GameLoading::AddTask(t);
    }
    StartGame(Settings());
    app->StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // Without tasks three steps are enough to make Game the active scene; with two tasks in front
    // the game is not yet built.
    EXPECT_EQ(gameBuilds, 0);
    StepUntilFinished();
    EXPECT_EQ(gameBuilds, 1);
}

TEST_F(StartupTest, ManualControlWaitsForReadyAndWarnsAfterTenSeconds) {
    LogCapture log;
    StartGame(Settings(true), /*markReady=*/false);
    GameLoading::EnableManualControlMode();
    // Long enough for the two-second minimum and the ten-second wait one after the other, with
    // half a second over.
    app->StepSeconds(12.5f, DT);
    EXPECT_FALSE(GameLoading::IsFinished());
    EXPECT_TRUE(log.Contains(
        "[Loading]: Seems like you forget to call MarkAsReadyToHide method to finish the loading process.",
        LogLevel::Warning));
    GameLoading::MarkAsReadyToHide();
    app->StepFrames(3);
    EXPECT_TRUE(GameLoading::IsFinished());
}

TEST_F(StartupTest, AMissingGameSceneIsReportedAndDoesNotHang) {
    LogCapture log;
    app->scenes().AddToBuild({"Bootstrap", {[this](auto& roots) {
                                  auto o = std::make_unique<Platform::GameObject>("Initializer");
                                  o->AddComponent<Initializer>(Settings());
                                  roots.push_back(std::move(o));
                              }}});
    app->scenes().LoadScene(0);
    StepUntilFinished(400);
    EXPECT_TRUE(log.Contains("[Loading]: First scene is missing!", LogLevel::Error));
    EXPECT_TRUE(GameLoading::IsFinished());
}

TEST_F(StartupTest, ScreenSettingsKeepTheScreenAwakeAndPickTheFrameRate) {
    // With automatic off the display's 120 Hz is ignored and 60 is used. With it on the rate is
    // numerator / denominator: 60000 / 1001 is 59.94 and gives 59. A zero on either side of the
    // fraction gives 60.
    struct Case {
        bool automatic;
        Platform::RefreshRate display;
        int expected;
    } cases[] = {
        {false, {120, 1}, 60},     {true, {120, 1}, 120},
        {true, {60000, 1001}, 59},  // integer division drops the remainder
        {true, {0, 1}, 60},        {true, {60, 0}, 60},
    };
    for (auto& c : cases) {
        Platform::Screen::SetRefreshRate(c.display);
        ScreenSettings m;
        m.setFrameRateAutomatically = c.automatic;
        m.CreateComponent();
        EXPECT_EQ(app->targetFrameRate(), c.expected) << c.display.numerator << "/" << c.display.denominator;
        EXPECT_EQ(app->sleepTimeout(), -1);
    }
    Platform::Screen::Reset();
}

TEST(StartupContent, TheShippedModuleListHasTheSevenModulesInOrder) {
    auto settings = ProjectInitSettings::Load();
    std::vector<std::string> names;
    // A null entry goes in as an empty name, so a gap in the list shows up as a mismatch instead
    // of a crash.
    for (auto& m : settings.Modules())
        names.push_back(m ? m->ModuleName() : "");
    EXPECT_EQ(names,
              (std::vector<std::string>{"Initializer Settings", "Save Controller", "Tween",
                                        "Audio Controller", "Currencies", "Haptic", "Screen Settings"}));
}

TEST(StartupContent, ABadModuleEntryNamesTheFileAndTheField) {
    auto file = ContentFile::Parse(R"({"modules": [{"type": "ScreenSettings", "defaultFrameRate": 75}]})",
                                   "startup.json");
    try {
        // Has to throw: FAIL is reached only if the entry is accepted. 75 is a well-formed number,
        // so it is the set of allowed rates that rejects it.
        ProjectInitSettings::FromContent(file.Root());
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(),
                     "startup.json: modules[0].defaultFrameRate should be 30, 60, 90 or 120, found 75");
    }
    auto unknown = ContentFile::Parse(R"({"modules": [{"type": "Teleporter"}]})", "startup.json");
    EXPECT_THROW(ProjectInitSettings::FromContent(unknown.Root()), ContentError);
}

TEST_F(StartupTest, AFailedGameSceneKeepsTheLoadingScreenWithItsMessage) {
    LogCapture log;
    for (bool manual : {false, true}) {
        // A path is one long word: it is broken across lines rather than run off the screen.
        const std::string message = "levels.json: /" + std::string(300, 'x');
        Bootstrap::Start(*app, Settings(manual), [&message] { GameLoading::Fail(message); });
        // 600 frames are 10 s, so the screen is not up merely because the minimum time has not
        // passed.
        StepUntilFinished(600);
        EXPECT_FALSE(GameLoading::IsFinished()) << "manual " << manual;
        auto* loading = app->scenes().persistentScene().Find("Loading Graphics");
        ASSERT_TRUE(loading);
        auto* graphics = loading->GetComponent<LoadingGraphics>();
        ASSERT_TRUE(graphics);
        EXPECT_EQ(graphics->failure(), message);
        // The message is 314 characters with one space, after the colon. Breaking at that space
        // alone would give two lines, so four or more prove that the long word itself is broken.
        EXPECT_GE(graphics->failureLines(), 4u);
        EXPECT_FLOAT_EQ(graphics->backgroundAlpha(), 1) << "no fade into a broken game";
        Bootstrap::Shutdown();
        app.reset();
        app = std::make_unique<Platform::App>();
    }
}
