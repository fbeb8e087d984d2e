// The tallowick executable: reads the command line, builds the App and runs it in a window or headless.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "framework/content/Content.h"
#include "platform/audio/AudioDevice.h"
#include "platform/device/LinkOpener.h"
#include "game/GameController.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/HeadlessRunner.h"
#include "platform/loop/WindowedRunner.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureLibrary.h"
#include "platform/storage/Storage.h"
#include "platform/ui/EventSystem.h"
#include "platform/util/HeapUse.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "startup/AdServices.h"
#include "startup/Bootstrap.h"
#include "startup/CommandLine.h"
#include "startup/GameLoading.h"
#include "skins/SkinsController.h"
#include "game/level/LevelSave.h"
#include "startup/GameSceneUI.h"
#include "startup/MapWheelDemo.h"
#include "startup/ReplayRunner.h"
#include "startup/StageRun.h"
#include "startup/TestScene.h"
#include "startup/UiDemoScene.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/game/UIGame.h"

// Sets up the process in a fixed order: options, folders, random seed, settings and sound, then an
// inner block that owns the App and what hangs on it. One of four scenes is chosen there, run by
// the headless or the windowed runner, and torn down before the clock and the sound device go. The
// game scene is built in a callback given to Bootstrap::Start, which reports back through replay
// and GameLoading. Exit codes are 0 for a good run, 1 for a failed start, run or recording, 3 for
// a replay that did not pass, and the parser's own code for bad arguments.
int main(int argc, char** argv) {
    using namespace Platform;
    HeapUse::LimitArenas();
    const auto cl = Tallowick::CommandLine::Parse(argc, argv);
    if (cl.outcome() == Tallowick::CommandLine::Outcome::Help) {
        std::fputs(Tallowick::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cl.outcome() == Tallowick::CommandLine::Outcome::Error) {
        std::fprintf(stderr, "%s\n", cl.error().c_str());
        return cl.exitCode();
    }
    const Tallowick::LaunchOptions& o = cl.options();
    // Both folders are set before the loads below, which would otherwise use the default places.
    if (!o.contentDir.empty()) Tallowick::ContentPaths::SetRoot(o.contentDir);
    if (!o.dataDir.empty()) Storage::SetPersistentDataPath(o.dataDir);

    // A stage opened on its own skips the start-up sequence; the game starts through it.
    const bool stageOnly = !o.stage.empty();
    // Declared outside the App's block because the scene callback and the replay component use it
    // while the App lives.
    std::optional<Tallowick::ReplayScript> script;
    if (!o.replay.empty()) {
        std::string error;
        script = Tallowick::ReplayScript::Load(o.replay, error);
        if (!script) {
            std::fprintf(stderr, "tallowick: %s\n", error.c_str());
            return 1;
        }
    }
    // A seed in the script wins over the one on the command line, so a replay repeats its own
    // draws. With neither, the generator is left as it is.
    if (script && script->seed)
        Random::InitState(*script->seed);
    else if (o.seed)
        Random::InitState(*o.seed);
    std::shared_ptr<Tallowick::ProjectInitSettings> settings;
    if (!stageOnly) {
        settings = Tallowick::Bootstrap::LoadSettings();
        if (!settings) return 1;
    }

    // Sound is for windows and for recordings; other headless runs stay silent, and open no links.
    const bool recordAudio = !o.recordAudio.empty();
    // SDL reads these variables when audio is opened, so they must be set before
    // AudioDevice::Open. The disk driver needs no sound hardware, and its own output is thrown
    // away because the recording comes from the capture.
    if (recordAudio && o.headless) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    if (o.headless && !recordAudio) AudioDevice::SetSilent(true);
    if (o.headless)
        LinkOpener::SetHandler([](const std::string& url) {
            Log::Info("[Links]: a window would open {}", url);
            return true;
        });
    AudioDevice::Open();
    if (recordAudio) AudioDevice::StartCapture(1800);

    int exitCode = 0;
    // Installed before the App exists and removed only after it is gone, so the whole run sees one
    // clock.
    if (script) Tallowick::ReplayRunner::InstallClock(*script);
    {
        App app;
        Input::AttachTo(app);
        auto renderer = o.headless ? Renderer::CreateOffscreen(o.width, o.height)
                                   : Renderer::CreateWindowed(WindowOptions{"Tallowick", o.width, o.height});
        if (!renderer) return 1;
        // Takes the size the renderer really has, which for a window can differ from the one asked
        // for.
        Screen::SetSize(renderer->width(), renderer->height());
        EventSystem::AttachTo(app);
        RenderSystem render(*renderer);
        render.AttachTo(app);
        auto stage = std::make_unique<Tallowick::StageRun>();
        // Set inside the game scene's callback and owned by the controller's object, so it stays
        // null without a script or when the scene fails to build.
        Tallowick::ReplayRunner* replay = nullptr;
        TextureLibrary textures;
        // The first match wins: a single stage, then the map or wheel demo, then the UI demo, then
        // the game itself.
        if (stageOnly) {
            if (!stage->Start(app, o)) return 1;
        } else if (o.uiDemoMap > 0 || !o.uiDemoWheel.empty()) {
            Tallowick::Bootstrap::Start(app, settings, [&textures, &o] {
                // With only the wheel option given, the map number is 0 and 1 is used in its
                // place.
                Tallowick::MapWheelDemo::Build(textures, o.uiDemoMap > 0 ? o.uiDemoMap : 1, o.uiDemoWheel);
                Tallowick::GameLoading::MarkAsReadyToHide();
            });
        } else if (o.uiDemo) {
            Tallowick::Bootstrap::Start(app, settings, [&textures, &o] {
                Tallowick::TestScene::Build(textures);
                Tallowick::UiDemoScene::Build(textures, o.uiDemoPopup);
                Tallowick::GameLoading::MarkAsReadyToHide();
            });
        } else {
            Platform::AdFaults faults;
            faults.noFill = o.adNoFill;
            faults.failToLoad = o.adFailLoad;
            faults.failInit = o.adFailInit;
            faults.closeEarly = o.adCloseEarly;
            faults.completeTwice = o.adCompleteTwice;
            faults.completionDelay = o.adLateCompletion;
            // In place before Bootstrap::Start, so start-up already runs with them.
            Tallowick::AdServices::SetFaults(faults);
            // The locals are captured by reference, which holds because they outlive the run
            // below.
            Tallowick::Bootstrap::Start(app, settings, [&app, &o, &script, &replay, &render] {
                Tallowick::GameSceneOptions game;
                game.onReady = [] { Tallowick::GameLoading::MarkAsReadyToHide(); };
                // Scripts count levels from 1 and the scene from 0, so level 5 becomes index 4. A
                // level of 0 leaves the scene's own choice.
                if (script && script->level > 0) game.startLevel = script->level - 1;
                if (script && script->menu) game.startOnMenu = true;
                if (o.uiDemoMenu > 0) {
                    game.startOnMenu = true;
                    if (auto* save = Tallowick::LevelSave::Get())
                        save->MaxReachedLevelIndex = save->DisplayLevelIndex = o.uiDemoMenu - 1;
                }
                Tallowick::GameSceneUI::AddTo(game);
                // Wraps the hook already in game instead of replacing it: the old one is copied
                // into the capture and runs first. This has to come after AddTo, or a hook set
                // there could overwrite the skin's.
                if (!o.skin.empty())
                    game.initBeforeLevelController = [before = game.initBeforeLevelController,
                                                      skin = o.skin](Platform::GameObject& root) {
                        if (before) before(root);
                        if (auto* skins = Tallowick::SkinsController::Instance()) skins->UnlockSkin(skin, true);
                    };
                std::string error;
                // The options are moved away here, so game must not be read afterwards.
                auto* controller = Tallowick::GameController::Create(app, std::move(game), &error);
                if (!controller) {
                    // The window keeps the message on screen until it is closed; a headless run stops.
                    Tallowick::GameLoading::Fail(error);
                    if (o.headless) app.Quit();
                    return;
                }
                Tallowick::UIGame* page = Tallowick::UIController::GetPage<Tallowick::UIGame>();
                if (!page) {
                    Tallowick::GameLoading::MarkAsReadyToHide();
                    app.Quit();
                    return;
                }
                if (o.uiDemoGame) Tallowick::UiDemoScene::PlayGamePageMoments(*page);
                if (o.uiDemoSettings) Tallowick::GameSceneUI::OpenSettingsSoon();
                if (o.uiDemoStore) Tallowick::GameSceneUI::OpenStoreSoon(o.uiDemoAd);
                if (script) {
                    replay = controller->gameObject().AddComponent<Tallowick::ReplayRunner>();
                    replay->Init(app, *script, stdout);
                    // Named shots go beside the run's own screenshot (or the current folder).
                    const std::filesystem::path dir = std::filesystem::path(o.screenshot).parent_path();
                    // dir is copied because it ends with this callback, while render lives as long
                    // as the run. With a screenshot of "out/run.png", a shot named "a.png" goes to
                    // "out/a.png".
                    replay->SetShooter([&render, dir](const std::string& name) {
                        render.SaveScreenshot((dir / name).string());
                    });
                }
                if (!o.record.empty())
                    controller->gameObject().AddComponent<Tallowick::TapRecorder>()->Init(o.record, o.seed);
            });
        }

        RunOptions run{o.frames, o.seconds, 1.0f / 60, o.screenshot};
        run.realTime = recordAudio;
        bool ok = true;
        if (o.headless) {
            // A replay ends the run itself when its script is over; the limit only stops a hung one.
            if (script && run.frames == 0 && run.seconds == 0) run.seconds = 30 + script->Duration();
            // A replay without a limit has been given one by now, 42 seconds for a 12-second
            // script, so the default frame count cannot cut it short.
            if (run.frames == 0 && run.seconds == 0)
                run.frames = Tallowick::CommandLine::DEFAULT_HEADLESS_FRAMES;
            HeadlessRunner(app, &render).Run(run, &ok);
            // Dumped before Quit, while the pages are still up.
            if (o.dumpUi) std::fputs(Tallowick::UIId::Dump().c_str(), stdout);
            app.Quit();  // the quit save point, as a closed window gives
        } else {
            WindowedRunner(app, render).Run(run, &ok);
            // Closing the window may already have asked to quit, and the guard avoids a second
            // request.
            if (!app.quitRequested()) app.Quit();
        }
        if (stageOnly) stage->Report();
        // Copied now because the component does not survive the teardown below. A replay that was
        // never attached counts as Running, and so as not finished.
        const auto replayResult = replay ? replay->result() : Tallowick::ReplayRunner::Result::Running;
        // Also read ahead of Shutdown, for use in the exit code.
        const bool failedToStart = Tallowick::GameLoading::Failed();
        stage.reset();
        // Static services go before the App whose objects their records and cases point into.
        Tallowick::Bootstrap::Shutdown();
        exitCode = ok ? 0 : 1;
        if (recordAudio) {
            AudioDevice::StopCapture();
            if (!AudioDevice::WriteWav(o.recordAudio, AudioDevice::TakeCaptured())) exitCode = 1;
        }
        // A failed start gives 1 even with a script, since the replay never had a game to play.
        // Otherwise a replay that did not pass sets 3, replacing a 1 from the run or the
        // recording.
        if (failedToStart) {
            exitCode = 1;
        } else if (script && replayResult != Tallowick::ReplayRunner::Result::Passed) {
            if (replayResult == Tallowick::ReplayRunner::Result::Running)
                std::fprintf(stderr, "tallowick: the replay did not reach its end\n");
            exitCode = 3;
        }
    }
    // Runs with or without a script, once the App's block has closed.
    Tallowick::ReplayRunner::RemoveClock();
    AudioDevice::Close();
    return exitCode;
}
