// 5,000 live particles simulated and drawn per frame on the headless renderer at 720 x 1280, as a share
// of a 16.7 ms frame, against the same number of sprites through the sprite path; and the bytes allocated
// per steady particle frame (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "framework/particles/GameEffects.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/util/Log.h"

#include "CountingAllocator.h"

using namespace Platform;

namespace {
// Times single frames of a scene filled with 5,000 particles or 5,000 sprites. Run builds a Scene,
// lets the setup function fill it, plays the warm-up frames, clocks the benchmark loop and then
// counts heap bytes over further frames. The setups differ in what they create, and everything
// after that goes through Scene::Frame. gBytes and gCounting are shared globals, so Run clears and
// switches them around the frames it counts.
constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr int SYSTEMS = 10;
constexpr int PER_SYSTEM = 500;

struct Scene {
    std::unique_ptr<App> app = std::make_unique<App>();
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(720, 1280);
    std::unique_ptr<RenderSystem> render = std::make_unique<RenderSystem>(*renderer);
    Scene() {
        auto* cam = GameObject::Create("cam");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetOrthographicSize(10);
    }
    // Written out because the members would otherwise go in reverse order, the renderer before the
    // app. Here the render system goes first, as it was built on a reference to the renderer, and
    // the renderer goes last.
    ~Scene() {
        render.reset();
        app.reset();
        renderer.reset();
    }
    bool draw = true;
    void Frame() {
        app->Step(1.0f / 60);
        if (draw) render->RenderFrame();
    }
};

// Looping confetti emitters whose rate keeps PER_SYSTEM particles alive each.
void AddParticles(Scene&) {
    for (int i = 0; i < SYSTEMS; ++i) {
        ParticleSettings s = Tallowick::GameEffects::Settings(Tallowick::GameEffects::CONFETTI);
        // The population comes from a burst of 500 that equals the cap, with a lifetime of 1000
        // against a step of 1/60, so the count does not lean on particles being replaced.
        s.bursts = {{0, PER_SYSTEM}};
        s.maxParticles = PER_SYSTEM;
        s.looping = true;
        s.lifetime = {1000};
        s.gravity = 0.5f;
        s.speed = {0.5f, 2};
        auto* o = GameObject::Create("fx");
        o->transform().SetPosition({-6.0f + 1.3f * static_cast<float>(i), 0, 0});
        o->AddComponent<ParticleSystem>(s)->Play();
    }
}

void AddSprites(Scene&) {
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    auto tex = Texture::FromPixels("bench-white", std::move(px), 32, 32);
    for (int i = 0; i < SYSTEMS * PER_SYSTEM; ++i) {
        auto* o = GameObject::Create("s");
        // A grid of 100 columns and 50 rows: sprite 4,999 falls in column 99, row 49, at x = 7.84
        // and y = 7.7.
        o->transform().SetPosition({static_cast<float>(i % 100) * 0.16f - 8, static_cast<float>(i / 100) * 0.3f - 7, 0});
        // 37 shares no factor with 360, so the first 360 sprites take every whole degree once.
        o->transform().SetLocalEulerAngles({0, 0, static_cast<float>(i * 37 % 360)});
        o->AddComponent<SpriteRenderer>(Sprite::Create(tex, 100))->SetColor(Color::FromHex(0xFF8844));
    }
}

template <class Setup>
void Run(benchmark::State& state, Setup setup) {
    Log::SetConsoleEnabled(false);
    Scene scene;
    setup(scene);
    for (int i = 0; i < 10; ++i) scene.Frame();  // warm: textures, scratch buffers
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.Frame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["frame_share_%"] = total / static_cast<double>(state.iterations()) / FRAME_MS * 100.0;
    // Bytes are counted after the timed loop, over frames of their own, so the counting stays out
    // of the frame share.
    gBytes = 0;
    gCounting = true;
    constexpr int FRAMES = 60;
    for (int i = 0; i < FRAMES; ++i) scene.Frame();
    gCounting = false;
    state.counters["bytes_per_frame"] = static_cast<double>(gBytes.load()) / FRAMES;
}

void BM_Particles5000(benchmark::State& state) { Run(state, AddParticles); }
// The simulation alone, without the software rasteriser.
void BM_Particles5000Update(benchmark::State& state) {
    Run(state, [](Scene& s) {
        AddParticles(s);
        // Run calls the setup before its warm-up, so no frame of this benchmark is drawn, warm-up
        // included.
        s.draw = false;
    });
}
void BM_Sprites5000(benchmark::State& state) { Run(state, AddSprites); }

BENCHMARK(BM_Particles5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles5000Update)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
