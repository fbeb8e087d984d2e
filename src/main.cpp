// The tallowick executable: reads the command line, builds the App and runs it in a window or headless.
#include <fmt/format.h>

#include <cstdio>

#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/HeadlessRunner.h"
#include "platform/loop/WindowedRunner.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureLibrary.h"
#include "startup/CommandLine.h"
#include "startup/StageRun.h"
#include "startup/TestScene.h"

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

    App app;
    Input::AttachTo(app);
    auto renderer = o.headless ? Renderer::CreateOffscreen(o.width, o.height)
                               : Renderer::CreateWindowed(WindowOptions{"Tallowick", o.width, o.height});
    if (!renderer) return 1;
    RenderSystem render(*renderer);
    render.AttachTo(app);
    TextureLibrary textures;
    Tallowick::StageRun stage;
    if (!o.stage.empty()) {
        if (!stage.Start(app, o)) return 1;
    } else {
        Tallowick::TestScene::Build(textures);
    }

    RunOptions run{o.frames, o.seconds, 1.0f / 60, o.screenshot};
    bool ok = true;
    if (o.headless) {
        if (run.frames == 0 && run.seconds == 0) run.frames = Tallowick::CommandLine::DEFAULT_HEADLESS_FRAMES;
        HeadlessRunner(app, &render).Run(run, &ok);
    } else {
        WindowedRunner(app, render).Run(run, &ok);
    }
    stage.Report();
    return ok ? 0 : 1;
}
