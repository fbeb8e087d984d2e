// The game booted in-process for one replay: the parsed level file under test in place of the content's,
// a fresh data folder per run, then start-up, the level and the script to its end.
#include "tools/solver/GameReplay.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Random.h"
#include "skins/DefaultSkin.h"
#include "startup/Bootstrap.h"
#include "startup/GameLoading.h"
#include "startup/GameServices.h"
#include "startup/ReplayRunner.h"

namespace Tallowick {

namespace fs = std::filesystem;

namespace {

constexpr float DT = 1.0f / 60;
constexpr int LOADING_FRAME_LIMIT = 2000;

// A data folder of this process's own, emptied before every run, so no run sees another's save.
struct Sandbox {
    fs::path dir;
    void Remove() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
        dir.clear();
    }
    ~Sandbox() { Remove(); }
};
Sandbox& Box() {
    static Sandbox box;
    return box;
}

}  // namespace

GameReplayResult GameReplay::Play(const LevelDatabase& levels, const ReplayScript& script, uint64_t seed) {
    Sandbox& box = Box();
    GameReplayResult result;
    if (box.dir.empty()) box.dir = fs::temp_directory_path() / ("tw_levels_" + std::to_string(::getpid()));
    std::error_code ec;
    const fs::path data = box.dir / "data";
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    if (ec) {
        result.failure = "cannot make the data folder " + data.string() + ": " + ec.message();
        return result;
    }
    Platform::Storage::SetPersistentDataPath(data.string());
    // Nothing is drawn: the board's pieces need no pictures.
    const bool pictures = DefaultSkin::Pictures();
    DefaultSkin::SetPictures(false);
    Platform::Random::InitState(seed);

    GameServices::Reset();
    auto app = std::make_unique<Platform::App>();
    Platform::Input::AttachTo(*app);
    ReplayRunner* runner = nullptr;
    bool started = false;
    if (auto settings = Bootstrap::LoadSettings()) {
        started = true;
        Bootstrap::Start(*app, settings, [&app, &script, &runner, &levels] {
            GameSceneOptions o;
            o.levels = &levels;
            o.startLevel = script.level > 0 ? script.level - 1 : -1;
            o.onReady = [] { GameLoading::MarkAsReadyToHide(); };
            GameController* controller = GameController::Create(*app, std::move(o));
            if (!controller) return;
            runner = controller->gameObject().AddComponent<ReplayRunner>();
            runner->Init(*app, script, nullptr);
            runner->SkipPresses();
        });
        for (int i = 0; i < LOADING_FRAME_LIMIT && !LevelController::Level(); ++i)
            app->Step(DT);
        const int limit = static_cast<int>((script.Duration() + 30) / DT);
        for (int i = 0; runner && i < limit && runner->result() == ReplayRunner::Result::Running; ++i)
            app->Step(DT);
    }
    if (!started) {
        result.failure = "the start-up settings could not be read";
    } else if (!runner) {
        result.failure = "the game did not start (see the log)";
    } else {
        result.passed = runner->result() == ReplayRunner::Result::Passed;
        result.stagesCompleted = runner->Count("stage-complete");
        if (!result.passed)
            result.failure = runner->result() == ReplayRunner::Result::Running
                                 ? "the replay did not reach its end"
                                 : runner->failure();
    }
    app->Quit();
    Bootstrap::Shutdown();
    app.reset();
    GameServices::Teardown();  // what the scene's last components left behind
    DefaultSkin::SetPictures(pictures);
    return result;
}

void GameReplay::Cleanup() {
    Box().Remove();
}

}  // namespace Tallowick
