// Planks and their shadows blended straight onto a 1080 x 1920 frame while they fall and turn, as the
// worst frames of play draw them: the donut plank (its texture a fifth smaller than drawn, tinted), its
// soft shadow and a plank hole, at angles a falling plank passes through. First argument: pixels mixed at
// once, 8 (AVX2), 4 (SSE2) or 1 (the plain path, the peer); second: only the shadow (0), the plank (1) or
// the hole (2), or all three (-1). Counter px_per_us: drawn box pixels per microsecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/FormRaster.h"
#include "platform/render/SvgRaster.h"
#include "skins/art/PieceArt.h"

using namespace Platform;
using namespace Tallowick;

namespace {

constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr float PPU = 100;      // the shipped skin's art density
constexpr float DRAWN = 1.25f;  // drawn pixels per texel at 1080 x 1920

struct Art {
    std::vector<uint32_t> pixels;  // ARGB
    std::vector<uint8_t> alpha, blocks;
    FormSource source;
};

Art Load(const SvgArt& art) {
    Art a;
    std::vector<uint8_t> rgba;
    const int w = art.frame.width, h = art.frame.height;
    if (!RasteriseSvg(art.svg, w, h, rgba)) return a;
    a.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        a.pixels[i] = static_cast<uint32_t>(rgba[i * 4 + 3]) << 24 |
                      static_cast<uint32_t>(rgba[i * 4]) << 16 | static_cast<uint32_t>(rgba[i * 4 + 1]) << 8 |
                      rgba[i * 4 + 2];
    a.source = FormSource{a.pixels.data(), w, 0, 0, w, h};
    bool soft = false;
    a.source.oneColour = FindOneColour(a.source, a.source.colour, soft);
    if (a.source.oneColour && soft) {
        for (uint32_t p : a.pixels)
            a.alpha.push_back(static_cast<uint8_t>(p >> 24));
        a.source.alpha = a.alpha.data();
        a.source.alphaPitch = w;
    }
    FindBlocks(a.pixels.data(), w, w, h, a.blocks);
    a.source.blocks = a.blocks.data();
    a.source.blocksPitch = (w + (1 << BLOCK_SHIFT) - 1) >> BLOCK_SHIFT;
    return a;
}

void BM_FallingPlank(benchmark::State& state) {
    const int before = SetMixingWidth(static_cast<int>(state.range(0)));
    struct Piece {
        Art art;
        uint32_t tint;
    };
    std::vector<Piece> pieces;
    pieces.push_back({Load(PieceArt::PlankShadow(PlankType::Custom_size_Donut, PPU)), 0xFFFFFFFF});
    pieces.push_back({Load(PieceArt::Plank(PlankType::Custom_size_Donut, PPU)), 0x6CC4F2FF});
    pieces.push_back({Load(PieceArt::PlankHole(PPU)), 0x6CC4F2FF});
    for (const Piece& p : pieces)
        if (p.art.pixels.empty()) {
            SetMixingWidth(before);
            state.SkipWithError("the art could not be rasterised");
            return;
        }
    std::vector<uint32_t> frame(static_cast<std::size_t>(WIDTH) * HEIGHT, 0xFFF1DCB0);
    long pixels = 0;
    float angle = 3;
    for (auto _ : state) {
        angle += 7.3f;
        if (angle > 180) angle -= 360;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (state.range(1) >= 0 && static_cast<std::size_t>(state.range(1)) != i) continue;
            const Piece& p = pieces[i];
            const int w = static_cast<int>(p.art.source.width * DRAWN),
                      h = static_cast<int>(p.art.source.height * DRAWN);
            // The box a turned form fills, as DrawnForms::Bounds makes it.
            const double a = angle * 3.14159265358979323846 / 180.0;
            const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
            const int bw = static_cast<int>(std::ceil(w * c + h * s)) + 4,
                      bh = static_cast<int>(std::ceil(w * s + h * c)) + 4;
            const FormShape shape{w, h, angle, false, false, p.tint};
            BlendForm(p.art.source, shape, bw, bh,
                      FormTarget{frame.data(), WIDTH, WIDTH, HEIGHT, 300, 700, 255});
            pixels += static_cast<long>(bw) * bh;
        }
        benchmark::DoNotOptimize(frame.data());
    }
    SetMixingWidth(before);
    state.counters["px_per_us"] =
        benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FallingPlank)
    ->ArgsProduct({{8, 4, 1}, {-1, 0, 1, 2}})
    ->ArgNames({"width", "piece"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
