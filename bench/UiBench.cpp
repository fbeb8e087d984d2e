// Cost of the UI per frame: laying out and drawing a page of about 30 elements on the headless 1080 x 1920
// software renderer, split into layout and drawing, as a share of a 16.7 ms frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/loop/App.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// One frame at 60 frames a second, about 16.67 ms; Measure divides by it to get the frame share.
constexpr double FRAME_MS = 1000.0 / 60.0;
// Not constant, because BM_UiDrawNoShadow changes it. The Page constructor reads it once, so a new
// value reaches only pages built afterwards.
float SHADOW_ALPHA = 0.3f;

RectTransform* Rect(GameObject* parent, const char* name, Vector2 amin, Vector2 amax, Vector2 pos,
                    Vector2 size) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchors(amin, amax);
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return r;
}

// Builds the test scene through global state such as Screen and CanvasSystem, and its destructor
// resets that state. Keep one Page alive at a time; each benchmark makes its own outside the timed
// loop.
struct Page {
    std::unique_ptr<App> app;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> render;
    int elements = 0;

    Page() {
        app = std::make_unique<App>();
        renderer = Renderer::CreateOffscreen(1080, 1920);
        render = std::make_unique<RenderSystem>(*renderer);
        Screen::SetSize(1080, 1920);
        GameObject* root = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});
        RectTransform* panel = Rect(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1500});
        auto* pi = panel->gameObject().AddComponent<Image>();
        pi->shape = Image::Shape::Rounded;
        pi->shadowColor = {0, 0, 0, SHADOW_ALPHA};
        auto* title = Rect(&panel->gameObject(), "Title", {0, 1}, {1, 1}, {0, -80}, {0, 120});
        title->gameObject().AddComponent<Text>()->SetText("Level <color=#FF9F43>12</color> complete!");
        // Anchored to the whole panel, so the negative size is an inset: 940 - 60 = 880 wide and
        // 1500 - 260 = 1240 high. Eight rows of 130 with seven gaps of 16 need 1152, so they fit.
        auto* list = Rect(&panel->gameObject(), "List", {0, 0}, {1, 1}, {0, -80}, {-60, -260});
        auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
        v->SetSpacing(16);
        v->SetChildForceExpand(true, false);
        // Counted by hand, not read from the tree: 3 + 8 * 4 = 35 goes into the "elements"
        // counter. Adjust it when the page changes.
        elements = 3;
        for (int i = 0; i < 8; ++i) {
            // Anchors, position and size stay zero because the list's layout group places its
            // rows; the height comes from the preferred height set next.
            RectTransform* row = Rect(&list->gameObject(), "Row", {}, {}, {}, {});
            row->gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(130);
            auto* ri = row->gameObject().AddComponent<Image>();
            ri->shape = Image::Shape::Rounded;
            ri->SetColor(Color::FromHex(0xFFF1DC));
            auto* label = Rect(&row->gameObject(), "Label", {0, 0}, {0.6f, 1}, {30, 0}, {0, 0});
            auto* t = label->gameObject().AddComponent<Text>();
            t->SetText("Reward " + std::to_string(i + 1));
            t->SetColor(Color::FromHex(0x5A3A22));
            t->alignment = TextAnchor::MiddleLeft;
            auto* b = Rect(&row->gameObject(), "Button", {1, 0.5f}, {1, 0.5f}, {-130, 0}, {220, 96});
            auto* bi = b->gameObject().AddComponent<Image>();
            bi->shape = Image::Shape::Pill;
            bi->SetColor(Color::FromHex(0x5CCB5F));
            b->gameObject().AddComponent<Button>();
            elements += 4;
        }
        CanvasSystem::ForceLayout();
        CanvasSystem::Draw(*renderer);  // text textures and rounded shapes are made once
    }
    // The resets are explicit because members would otherwise be destroyed only after this body,
    // and so after Font::Shutdown. The render system goes before the renderer it was built on.
    ~Page() {
        CanvasSystem::Reset();
        render.reset();
        app.reset();
        renderer.reset();
        Font::Shutdown();
    }
};

// Times the body with its own clock, besides the library's timing, because the frame share needs
// the mean in milliseconds.
template <class F>
void Measure(benchmark::State& state, Page& page, F&& body) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // A mean of 1.667 ms, for example, is reported as a frame share of 10 percent.
    const double perFrame = total / static_cast<double>(state.iterations());
    state.counters["frame_share_%"] = perFrame / FRAME_MS * 100.0;
    state.counters["elements"] = page.elements;
}

void BM_UiLayout(benchmark::State& state) {
    Page page;
    Measure(state, page, [] {
        // Marked again in each pass, since the previous UpdateLayout has already dealt with the
        // last mark; BM_UiLayoutClean times the call without it.
        RectTransform::MarkLayoutDirty();
        CanvasSystem::UpdateLayout();
    });
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutClean(benchmark::State& state) {
    Page page;
    Measure(state, page, [] { CanvasSystem::UpdateLayout(); });
}
BENCHMARK(BM_UiLayoutClean)->Unit(benchmark::kMicrosecond);

void BM_UiDraw(benchmark::State& state) {
    Page page;
    Measure(state, page, [&page] { CanvasSystem::Draw(*page.renderer); });
}
BENCHMARK(BM_UiDraw)->Unit(benchmark::kMicrosecond);

// The same page without the panel's translucent shadow: what one large blended area costs in software.
void BM_UiDrawNoShadow(benchmark::State& state) {
    // Must come before the Page, whose constructor copies the alpha into the panel's image. It is
    // put back at the end because later benchmarks share this process.
    SHADOW_ALPHA = 0;
    Page page;
    Measure(state, page, [&page] { CanvasSystem::Draw(*page.renderer); });
    SHADOW_ALPHA = 0.3f;
}
BENCHMARK(BM_UiDrawNoShadow)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndDraw(benchmark::State& state) {
    Page page;
    // UpdateLayout is not called: the dirty mark is left for Draw, so the time is that of a frame
    // drawn after a layout change.
    Measure(state, page, [&page] {
        RectTransform::MarkLayoutDirty();
        CanvasSystem::Draw(*page.renderer);
    });
}
BENCHMARK(BM_UiLayoutAndDraw)->Unit(benchmark::kMicrosecond);

// A full-screen translucent fade (the stage cover, the loading screen leaving): our fill against SDL's own.
void BM_FadeFill(benchmark::State& state) {
    Page page;
    for (auto _ : state)
        page.renderer->FillRect({0, 0}, {1080, 1920}, {0.1f, 0.2f, 0.3f, 0.5f});
}
BENCHMARK(BM_FadeFill)->Unit(benchmark::kMicrosecond);

void BM_FadeFillSdl(benchmark::State& state) {
    Page page;
    SDL_Renderer* sdl = page.renderer->sdlRenderer();
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // The colour of BM_FadeFill in bytes: 0.1, 0.2, 0.3 and 0.5 times 255, rounded to 26, 51, 77
    // and 128.
    SDL_SetRenderDrawColor(sdl, 26, 51, 77, 128);
    const SDL_Rect all{0, 0, 1080, 1920};
    for (auto _ : state) {
        SDL_RenderFillRect(sdl, &all);
        // SDL may batch draw commands, so without the flush the loop could time only the queueing,
        // not the fill.
        SDL_RenderFlush(sdl);
    }
}
BENCHMARK(BM_FadeFillSdl)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
