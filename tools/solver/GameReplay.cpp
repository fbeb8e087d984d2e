// The game booted in-process for one replay: content copied once per process with the level file under
// test, a fresh data folder per run, then start-up, the level and the script to its end.
#include "tools/solver/GameReplay.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "board/RaycastController.h"
#include "framework/content/Content.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Random.h"
#include "powerups/PUController.h"
#include "startup/Bootstrap.h"
#include "startup/GameLoading.h"
#include "startup/ReplayRunner.h"

namespace Tallowick {

namespace fs = std::filesystem;

namespace {

constexpr float DT = 1.0f / 60;
constexpr int LOADING_FRAME_LIMIT = 2000;

struct Sandbox {
    fs::path dir;
    std::string contentRoot;
    std::string levelsFile;
    void Remove() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
        dir.clear();
        contentRoot.clear();
        levelsFile.clear();
    }
    ~Sandbox() { Remove(); }
};
Sandbox& Box() {
    static Sandbox box;
    return box;
}

// The content the game reads, with the level file under test in place of its own.
bool PrepareContent(Sandbox& box, const std::string& levelsFile, std::string& error) {
    const std::string wanted = fs::absolute(levelsFile).string();
    if (!box.dir.empty() && box.levelsFile == wanted) return true;
    std::error_code ec;
    if (box.dir.empty()) {
        box.dir = fs::temp_directory_path() / ("tw_levels_" + std::to_string(::getpid()));
        fs::remove_all(box.dir, ec);
        fs::create_directories(box.dir / "content", ec);
        fs::copy(ContentPaths::Root(), box.dir / "content", fs::copy_options::recursive, ec);
        if (ec) {
            error = "cannot copy the content to " + box.dir.string() + ": " + ec.message();
            return false;
        }
        box.contentRoot = (box.dir / "content").string();
    }
    fs::copy_file(wanted, box.dir / "content" / "levels.json", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + levelsFile + ": " + ec.message();
        return false;
    }
    box.levelsFile = wanted;
    return true;
}

}  // namespace

GameReplayResult GameReplay::Play(const std::string& levelsFile, const ReplayScript& script, uint64_t seed) {
    Sandbox& box = Box();
    GameReplayResult result;
    if (!PrepareContent(box, levelsFile, result.failure)) return result;
    const std::string oldRoot = ContentPaths::Root();
    ContentPaths::SetRoot(box.contentRoot);
    std::error_code ec;
    const fs::path data = box.dir / "data";
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    Platform::Storage::SetPersistentDataPath(data.string());
    PUController::Reset();
    Platform::Random::InitState(seed);

    auto app = std::make_unique<Platform::App>();
    Platform::Input::AttachTo(*app);
    ReplayRunner* runner = nullptr;
    bool started = false;
    if (auto settings = Bootstrap::LoadSettings()) {
        started = true;
        Bootstrap::Start(*app, settings, [&app, &script, &runner] {
            GameSceneOptions o;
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
    LevelController::Reset();
    RaycastController::Reset();
    Platform::Input::Reset();
    ContentPaths::SetRoot(oldRoot);
    return result;
}

void GameReplay::Cleanup() {
    Box().Remove();
}

}  // namespace Tallowick
