// Particle quads blended by our own loop against SDL's software geometry, which they stand in for on the
// offscreen image.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/FormRaster.h"
#include "platform/render/QuadRaster.h"

using namespace Platform;

namespace {

constexpr int W = 96, H = 80, N = 32;

// A soft strip as the confetti's: opaque in the middle, fading over a few texels, clear round it.
std::vector<uint8_t> Strip() {
    std::vector<uint8_t> px(N * N * 4, 255);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float u = (x + 0.5f) / N * 2 - 1, v = (y + 0.5f) / N * 2 - 1;
            const float d = std::max(std::fabs(u) - 0.7f, std::fabs(v) - 0.4f);
            px[(y * N + x) * 4 + 3] = static_cast<uint8_t>(std::clamp((0.2f - d) * 8, 0.0f, 1.0f) * 255);
        }
    return px;
}

// A background with every channel and alpha varying, so the blend's sums are all exercised.
uint32_t Background(int x, int y) {
    return static_cast<uint32_t>(0xC0 + (x + y) % 64) << 24 | static_cast<uint32_t>(x * 2 % 256) << 16 |
           static_cast<uint32_t>(y * 3 % 256) << 8 | static_cast<uint32_t>((x * y) % 256);
}

std::vector<uint32_t> BySdl(const std::vector<uint8_t>& tex, const BlendQuad& q) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = Background(x, y);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, N, N);
    SDL_UpdateTexture(t, nullptr, tex.data(), N * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const float xy[8] = {q.x, q.y, q.x + q.ux, q.y + q.uy, q.x + q.ux + q.vx, q.y + q.uy + q.vy, q.x + q.vx,
                         q.y + q.vy};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    SDL_Color c[4];
    std::fill(c, c + 4, SDL_Color{q.r, q.g, q.b, q.a});
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometryRaw(r, t, xy, 8, c, sizeof(SDL_Color), uv, 8, 4, idx, 6, 4);
    SDL_RenderFlush(r);
    std::vector<uint32_t> out(static_cast<std::size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            out[static_cast<std::size_t>(y) * W + x] = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return out;
}

std::vector<uint32_t> Ours(const std::vector<uint8_t>& tex, const BlendQuad& q) {
    std::vector<uint32_t> out(static_cast<std::size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            out[static_cast<std::size_t>(y) * W + x] = Background(x, y);
    BlendQuads(tex.data(), N, N, &q, 1, FormTarget{out.data(), W, W, H});
    return out;
}

int Gap(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return most;
}

}  // namespace

TEST(QuadRasterTest, BlendsAsSdlsGeometryDoes) {
    const std::vector<uint8_t> tex = Strip();
    // A quad by its top-left corner and two edges, as particles come: upright, turned, mirrored (its edges
    // the other way round), thin, faint, and partly off the picture.
    struct Case {
        const char* name;
        BlendQuad quad;
    } cases[] = {
        {"upright", {20, 15, 40, 0, 0, 24, 255, 80, 40, 255}},
        {"turned", {30, 10, 30, 17, -12, 21, 60, 200, 90, 255}},
        {"mirrored", {70, 20, -36, 8, 5, 26, 90, 120, 255, 230}},
        {"thin", {10, 40, 60, -30, 4, 8, 255, 255, 0, 255}},
        {"faint", {25, 30, 34, 9, -9, 22, 255, 255, 255, 70}},
        {"cut by the edges", {-15, -10, 50, 20, -14, 30, 200, 30, 160, 255}},
        {"off the picture", {200, 10, 30, 0, 0, 20, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> sdl = BySdl(tex, c.quad), ours = Ours(tex, c.quad);
        // Texel rounding and the seam between SDL's two triangles move single pixels at the edges (the whole
        // rim of a thin quad); the colour laid down and where it lies must agree.
        int touched = 0, apart = 0;
        long inkSdl = 0, inkOurs = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * W + x;
                if (sdl[i] != Background(x, y) || ours[i] != Background(x, y)) ++touched;
                if (Gap(sdl[i], ours[i]) > 2) ++apart;
                inkSdl += Gap(sdl[i], Background(x, y));
                inkOurs += Gap(ours[i], Background(x, y));
            }
        EXPECT_LE(apart * 2, touched) << c.name;
        EXPECT_LE(std::labs(inkSdl - inkOurs) * 10, inkSdl) << c.name;
    }
}
