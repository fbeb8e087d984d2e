// Writes one PNG per named particle effect, mid-play over the board's background colour, for looking at
// them: tallowick-effects OUT_DIR [WIDTH HEIGHT].
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/particles/GameEffects.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

// Renders each named particle effect in a fresh App and offscreen renderer, steps it at a fixed 60
// frames per second to a telling moment, and saves that frame as a PNG. Each effect gets its own
// camera and object, with start position and running time adjusted by name. Returns 2 for wrong
// arguments and 1 as soon as a renderer or screenshot fails, leaving the images already written.
int main(int argc, char** argv) {
    using namespace Platform;
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: tallowick-effects OUT_DIR [WIDTH HEIGHT]\n");
        return 2;
    }
    // Width and height come as a pair or not at all; the default is a 720 x 1280 portrait image.
    const int w = argc == 4 ? std::atoi(argv[2]) : 720;
    const int h = argc == 4 ? std::atoi(argv[3]) : 1280;
    std::filesystem::create_directories(argv[1]);
    for (std::string_view name : Tallowick::GameEffects::Names()) {
        App app;
        auto renderer = Renderer::CreateOffscreen(w, h);
        if (!renderer) return 1;
        RenderSystem render(*renderer);
        auto* cam = GameObject::Create("cam");
        cam->transform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(8);
        camera->SetBackgroundColor(Color::FromHex(0xB07A4A));
        auto settings = Tallowick::GameEffects::Settings(name);
        // Default moment of the picture; the name checks below may replace it, so they must come
        // before the frame count is worked out.
        float seconds = 0.35f;
        Vector3 at{0, 0, 0};
        if (name == Tallowick::GameEffects::CONFETTI) at = {0, -8, 0};
        if (name == Tallowick::GameEffects::CELEBRATION) {
            at = {0, 8, 0};
            seconds = 1.6f;
        }
        if (name == Tallowick::GameEffects::PU_TIMER) seconds = 1.5f;
        auto* o = GameObject::Create(std::string(name));
        o->transform().SetPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>(settings);
        if (name == Tallowick::GameEffects::PU_DESTROY_PLANK) {
            // A long plank's outline, turned, in the plank's colour.
            ps->SetShapeOutline({{-3, -0.6f}, {3, -0.6f}, {3.4f, 0}, {3, 0.6f}, {-3, 0.6f}, {-3.4f, 0}}, 20);
            ps->SetStartColor(Color::FromHex(0x4DA3FF));
            seconds = 0.2f;
        }
        ps->Play();
        // 0.35 seconds gives 21 steps, 1.6 gives 96 and 0.2 gives 12.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) app.Step(1.0f / 60);
        std::string file = std::string(name);
        for (char& c : file)
            if (c == ' ') c = '-';
        const std::string path = (std::filesystem::path(argv[1]) / (file + ".png")).string();
        // Only the last step is drawn, since the earlier ones just advance the simulation.
        render.RenderFrame();
        if (!render.SaveScreenshot(path)) return 1;
        std::printf("%s: %d particles\n", path.c_str(), ps->particleCount());
    }
    return 0;
}
