// The tallowick executable: reads the command line, builds the App and runs it in a window or headless.
#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "framework/content/Content.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/HeadlessRunner.h"
#include "platform/loop/WindowedRunner.h"
#include "platform/device/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureLibrary.h"
#include "platform/storage/Storage.h"
#include "startup/Bootstrap.h"
#include "startup/CommandLine.h"
#include "startup/GameLoading.h"
#include "startup/StageRun.h"
#include "startup/TestScene.h"
#include "startup/UiDemoScene.h"

int main(int argc, char** argv) {
    using namespace Platform;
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
    if (!o.contentDir.empty()) Tallowick::ContentPaths::SetRoot(o.contentDir);
    if (!o.dataDir.empty()) Storage::SetPersistentDataPath(o.dataDir);

    // A stage opened on its own skips the start-up sequence; the game starts through it.
    const bool stageOnly = !o.stage.empty();
    std::shared_ptr<Tallowick::ProjectInitSettings> settings;
    if (!stageOnly) {
        settings = Tallowick::Bootstrap::LoadSettings();
        if (!settings) return 1;
    }

    int exitCode = 0;
    {
        App app;
        Input::AttachTo(app);
        auto renderer = o.headless ? Renderer::CreateOffscreen(o.width, o.height)
                                   : Renderer::CreateWindowed(WindowOptions{"Tallowick", o.width, o.height});
        if (!renderer) return 1;
        Screen::SetSize(renderer->width(), renderer->height());
        EventSystem::AttachTo(app);
        RenderSystem render(*renderer);
        render.AttachTo(app);
        TextureLibrary textures;
        auto stage = std::make_unique<Tallowick::StageRun>();
        if (stageOnly) {
            if (!stage->Start(app, o)) return 1;
        } else {
            Tallowick::Bootstrap::Start(app, settings, [&textures, &o] {
                if (o.uiDemo)
                    Tallowick::UiDemoScene::Build(textures, o.uiDemoPopup);
                else
                    Tallowick::TestScene::Build(textures);
                Tallowick::GameLoading::MarkAsReadyToHide();
            });
        }

        RunOptions run{o.frames, o.seconds, 1.0f / 60, o.screenshot};
        bool ok = true;
        if (o.headless) {
            if (run.frames == 0 && run.seconds == 0) run.frames = Tallowick::CommandLine::DEFAULT_HEADLESS_FRAMES;
            HeadlessRunner(app, &render).Run(run, &ok);
            app.Quit();  // the quit save point, as a closed window gives
        } else {
            WindowedRunner(app, render).Run(run, &ok);
            if (!app.quitRequested()) app.Quit();
        }
        if (stageOnly) stage->Report();
        stage.reset();
        // Static services go before the App whose objects their records and cases point into.
        Tallowick::Bootstrap::Shutdown();
        exitCode = ok ? 0 : 1;
    }
    return exitCode;
}
