// The software renderer's drawn forms: the resampler itself, when forms are made, kept and thrown away, and
// the covered frames that make them ahead.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/render/Camera.h"
#include "platform/render/FormRaster.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

using namespace Platform;

namespace {

constexpr uint32_t OPAQUE_RED = 0xFFFF0000;  // ARGB
constexpr uint32_t CLEAR = 0;

std::vector<uint32_t> Raster(const std::vector<uint32_t>& src, int sw, int sh, FormShape shape, int ow,
                             int oh) {
    std::vector<uint32_t> out(static_cast<std::size_t>(ow) * oh, 0xDEADBEEF);
    RasteriseForm({src.data(), sw, 0, 0, sw, sh}, shape, out.data(), ow, oh);
    return out;
}

TEST(FormRasterTest, ScalesTurnsMirrorsAndTints) {
    // A 2 x 2 picture: red, green / blue, white.
    const std::vector<uint32_t> quad = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    struct Case {
        const char* name;
        FormShape shape;
        int size;                    // output square side
        std::vector<uint32_t> want;  // row by row
    };
    const Case cases[] = {
        {"same size copies exactly", {2, 2}, 2, quad},
        {"mirrored in x", {2, 2, 0, true, false}, 2, {0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF}},
        {"mirrored in y", {2, 2, 0, false, true}, 2, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}},
        // Counter-clockwise on screen: the top-right (green) comes to the top-left.
        {"a quarter turn", {2, 2, 90}, 2, {0xFF00FF00, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF}},
        {"tint multiplies colour and alpha",
         {2, 2, 0, false, false, 0xFF800080},
         2,
         {0x80FF0000, 0x80008000, 0x80000000, 0x80FF8000}},
    };
    for (const Case& c : cases) {
        const auto got = Raster(quad, 2, 2, c.shape, c.size, c.size);
        for (std::size_t i = 0; i < c.want.size(); ++i)
            for (int shift : {24, 16, 8, 0}) {
                const int a = static_cast<int>((got[i] >> shift) & 0xFF),
                          b = static_cast<int>((c.want[i] >> shift) & 0xFF);
                EXPECT_NEAR(a, b, 2) << c.name << ", pixel " << i << ", bits " << shift;
            }
    }
}

TEST(FormRasterTest, EdgesAreHeldAndClearPixelsLendNoColour) {
    // A solid picture stretched far stays solid to its edges, as a stretch by the renderer does.
    const std::vector<uint32_t> one = {OPAQUE_RED};
    for (uint32_t p : Raster(one, 1, 1, {40, 40}, 40, 40))
        ASSERT_EQ(p, OPAQUE_RED);
    // Half clear, half red, doubled: the blended middle is red at part strength, never darkened.
    const std::vector<uint32_t> half = {0x00000000, OPAQUE_RED};
    const auto out = Raster(half, 2, 1, {4, 2}, 4, 2);
    EXPECT_EQ(out[0], CLEAR);
    for (int x = 1; x < 4; ++x)
        EXPECT_EQ(out[static_cast<std::size_t>(x)] & 0xFFFFFF, 0xFF0000u) << "column " << x;
    EXPECT_GT(out[2] >> 24, out[1] >> 24);
    // Turned, the corners of the box around it are clear and its middle is whole.
    const auto turned = Raster(one, 1, 1, {20, 20, 45}, 32, 32);
    EXPECT_EQ(turned[0], CLEAR);
    EXPECT_EQ(turned[16 * 32 + 16], OPAQUE_RED);
}

// The resampler's meaning in plain floating point: each output pixel's centre turned back into the picture,
// four texels mixed with premultiplied alpha, a pixel-wide soft edge, then the tint.
uint32_t Reference(const std::vector<uint32_t>& src, int sw, int sh, const FormShape& f, int ow, int oh, int x,
                   int y) {
    const double r = f.angle * 3.14159265358979323846 / 180.0, c = std::cos(r), sn = std::sin(r);
    const double qx = x + 0.5 - ow * 0.5, qy = y + 0.5 - oh * 0.5;
    double u = qx * c - qy * sn + f.width * 0.5, v = qx * sn + qy * c + f.height * 0.5;
    if (f.flipX) u = f.width - u;
    if (f.flipY) v = f.height - v;
    const double cover = std::clamp(std::min(u, f.width - u) + 0.5, 0.0, 1.0) *
                         std::clamp(std::min(v, f.height - v) + 0.5, 0.0, 1.0);
    if (cover <= 0) return 0;
    const double sx = std::clamp(u * sw / f.width - 0.5, 0.0, sw - 1.0);
    const double sy = std::clamp(v * sh / f.height - 0.5, 0.0, sh - 1.0);
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
    const double wx = sx - x0, wy = sy - y0;
    double sum[4] = {};  // a, r, g, b; colour premultiplied
    const std::pair<int, double> taps[] = {{y0 * sw + x0, (1 - wx) * (1 - wy)},
                                           {y0 * sw + x1, wx * (1 - wy)},
                                           {y1 * sw + x0, (1 - wx) * wy},
                                           {y1 * sw + x1, wx * wy}};
    for (const auto& [i, weight] : taps) {
        const uint32_t p = src[static_cast<std::size_t>(i)];
        const double a = (p >> 24) / 255.0;
        sum[0] += weight * a;
        for (int k = 1; k < 4; ++k)
            sum[k] += weight * a * ((p >> (24 - 8 * k)) & 0xFF);
    }
    if (sum[0] <= 0) return 0;
    const double tint[4] = {(f.rgba & 0xFF) / 255.0, (f.rgba >> 24) / 255.0, ((f.rgba >> 16) & 0xFF) / 255.0,
                            ((f.rgba >> 8) & 0xFF) / 255.0};
    uint32_t out = static_cast<uint32_t>(std::lround(sum[0] * cover * tint[0] * 255)) << 24;
    for (int k = 1; k < 4; ++k)
        out |= static_cast<uint32_t>(std::lround(std::min(255.0, sum[k] / sum[0] * tint[k])))
               << (24 - 8 * k);
    return out;
}

// A form to make and the size of its box.
struct ShapeCase {
    const char* name;
    FormShape shape;
    int ow, oh;
};

TEST(FormRasterTest, FastPathsAgreeWithThePlainResampler) {
    // A plank-like picture: a colour ramp, opaque but for a clear hole and a half-clear patch.
    constexpr int W = 24, H = 12;
    std::vector<uint32_t> plank(W * H), shadow(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint32_t a = (x - 6) * (x - 6) + (y - 6) * (y - 6) < 9 ? 0 : x >= 16 && y < 4 ? 0x80 : 0xFF;
            plank[y * W + x] = a << 24 | static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 20) << 8 | 0x40;
            // A soft shadow: one colour, alpha only.
            shadow[y * W + x] = static_cast<uint32_t>(std::min(x, W - 1 - x) * 20) << 24 | 0x102030;
        }
    const ShapeCase shapes[] = {
        {"straight, same size", {W, H}, W, H},
        {"turned", {W, H, 30}, 28, 24},
        {"turned the other way and stretched", {40, 18, -70}, 32, 44},
        {"shrunk, mirrored both ways, tinted", {17, 9, 12, true, true, 0xC08040FF}, 20, 14},
        {"faint tint, turned", {W, H, 135, false, false, 0xFFFFFF60}, 26, 26},
    };
    for (const auto& source : {plank, shadow}) {
        FormSource s{source.data(), W, 0, 0, W, H};
        uint32_t colour = 0;
        bool soft = false;
        s.oneColour = FindOneColour(s, colour, soft);
        s.colour = colour;
        EXPECT_EQ(s.oneColour, source == shadow) << "only the shadow is one colour";
        for (const auto& c : shapes) {
            std::vector<uint32_t> got(static_cast<std::size_t>(c.ow) * c.oh, 0xDEADBEEF);
            RasteriseForm(s, c.shape, got.data(), c.ow, c.oh);
            for (int y = 0; y < c.oh; ++y)
                for (int x = 0; x < c.ow; ++x) {
                    const uint32_t g = got[static_cast<std::size_t>(y * c.ow + x)];
                    const uint32_t want = Reference(source, W, H, c.shape, c.ow, c.oh, x, y);
                    ASSERT_NEAR(int(g >> 24), int(want >> 24), 3) << c.name << " at " << x << "," << y;
                    if ((want >> 24) < 64) continue;  // the colour of the nearly clear is rounded coarsely
                    for (int shift : {16, 8, 0})
                        ASSERT_NEAR(int((g >> shift) & 0xFF), int((want >> shift) & 0xFF), 3)
                            << c.name << " at " << x << "," << y << ", bits " << shift;
                }
        }
    }
}

TEST(FormRasterTest, BlocksReachIntoTheirNeighbours) {
    // 16 x 8 texels (two blocks side by side) unless said otherwise; a = alpha of texel (x, y).
    const struct {
        const char* name;
        int w, h;
        std::function<uint32_t(int, int)> a;
        std::vector<uint8_t> want;
    } cases[] = {
        {"all clear", 16, 8, [](int, int) { return 0u; }, {BLOCK_CLEAR, BLOCK_CLEAR}},
        {"clear then opaque: the first block reaches the opaque column",
         16,
         8,
         [](int x, int) { return x < 8 ? 0u : 255u; },
         {BLOCK_MIXED, BLOCK_OPAQUE}},
        {"one clear texel on the shared column",
         16,
         8,
         [](int x, int y) { return x == 8 && y == 3 ? 0u : 255u; },
         {BLOCK_MIXED, BLOCK_MIXED}},
        {"one half-clear texel in the last corner",
         16,
         8,
         [](int x, int y) { return x == 15 && y == 7 ? 128u : 255u; },
         {BLOCK_OPAQUE, BLOCK_MIXED}},
        {"a clear last row belongs to the block above too",
         8,
         9,
         [](int, int y) { return y == 8 ? 0u : 255u; },
         {BLOCK_MIXED, BLOCK_CLEAR}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(c.w) * c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                pixels[static_cast<std::size_t>(y * c.w + x)] = c.a(x, y) << 24 | 0x336699;
        std::vector<uint8_t> blocks;
        FindBlocks(pixels.data(), c.w, c.w, c.h, blocks);
        EXPECT_EQ(blocks, c.want) << c.name;
    }
}

TEST(FormRasterTest, SkippedBlocksAndFourOrEightAtATimeGiveThePlainPixels) {
    // A plank with a clear corner, a clear hole and a band of every strength, and a shadow with a clear
    // margin: all three kinds of block. A region of a larger texture, so that blocks are counted from the
    // texture's edge.
    constexpr int TW = 53, TH = 38, OX = 3, OY = 5, W = 48, H = 32;
    std::vector<uint32_t> plank(TW * TH, 0xFF0000FF), shadow(TW * TH, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool clear = x + y < 14 || (x >= 22 && x < 40 && y >= 6 && y < 26);
            const uint32_t a = clear ? 0 : y >= 28 ? static_cast<uint32_t>(0x30 + x * 4) : 0xFF;
            plank[(y + OY) * TW + x + OX] =
                a << 24 | static_cast<uint32_t>(x * 5) << 16 | static_cast<uint32_t>(y * 7) << 8 | 0x40;
            const int edge = std::min({x, W - 1 - x, y, H - 1 - y});
            shadow[(y + OY) * TW + x + OX] =
                static_cast<uint32_t>(std::clamp((edge - 9) * 20, 0, 120)) << 24 | 0x102030;
        }
    const ShapeCase shapes[] = {
        {"straight, same size", {W, H}, W, H},
        {"turned and grown", {60, 40, 30}, 76, 70},
        {"turned the other way and stretched", {70, 30, -70}, 56, 80},
        {"a quarter turn", {W, H, 90}, H + 4, W + 4},
        {"shrunk, mirrored both ways, tinted", {37, 25, 12, true, true, 0xC08040FF}, 44, 36},
        {"faint tint, turned", {W, H, 135, false, false, 0xFFFFFF60}, 62, 62},
    };
    // A target with colour and alpha changing everywhere, smaller than some forms so that they are cut.
    constexpr int TARGET = 64;
    std::vector<uint32_t> backdrop(TARGET * TARGET);
    for (int i = 0; i < TARGET * TARGET; ++i)
        backdrop[static_cast<std::size_t>(i)] = static_cast<uint32_t>(i * 2654435761u) | 0x40000000u;
    for (const auto* pixels : {&plank, &shadow}) {
        FormSource s{pixels->data(), TW, OX, OY, W, H};
        uint32_t colour = 0;
        bool soft = false;
        s.oneColour = FindOneColour(s, colour, soft);
        s.colour = colour;
        std::vector<uint8_t> alpha, blocks;
        if (s.oneColour && soft) {
            for (uint32_t p : *pixels)
                alpha.push_back(static_cast<uint8_t>(p >> 24));
            s.alpha = alpha.data();
            s.alphaPitch = TW;
        }
        FindBlocks(pixels->data(), TW, TW, TH, blocks);
        ASSERT_NE(std::count(blocks.begin(), blocks.end(), BLOCK_CLEAR), 0);
        ASSERT_NE(std::count(blocks.begin(), blocks.end(), BLOCK_MIXED), 0);
        ASSERT_EQ(std::count(blocks.begin(), blocks.end(), BLOCK_OPAQUE) != 0, pixels == &plank);
        for (const auto& c : shapes) {
            // Formed, and blended whole, cut at the top left, cut at the bottom right, faded.
            const auto all = [&](bool useBlocks, int width) {
                FormSource used = s;
                used.blocks = useBlocks ? blocks.data() : nullptr;
                used.blocksPitch = (TW + 7) / 8;
                const int before = SetMixingWidth(width);
                std::vector<uint32_t> out(static_cast<std::size_t>(c.ow) * c.oh, 0xDEADBEEF);
                RasteriseForm(used, c.shape, out.data(), c.ow, c.oh);
                for (const FormTarget at : {FormTarget{nullptr, TARGET, TARGET, TARGET, 0, 0, 255},
                                            FormTarget{nullptr, TARGET, TARGET, TARGET, -9, -5, 255},
                                            FormTarget{nullptr, TARGET, TARGET, TARGET, 30, 21, 255},
                                            FormTarget{nullptr, TARGET, TARGET, TARGET, 2, 1, 170}}) {
                    std::vector<uint32_t> target = backdrop;
                    FormTarget t = at;
                    t.pixels = target.data();
                    BlendForm(used, c.shape, c.ow, c.oh, t);
                    out.insert(out.end(), target.begin(), target.end());
                }
                SetMixingWidth(before);
                return out;
            };
            const std::vector<uint32_t> plain = all(false, 1);
            for (const auto& [useBlocks, width] :
                 {std::pair{true, 1}, {false, 4}, {true, 4}, {false, 8}, {true, 8}}) {
                const std::vector<uint32_t> got = all(useBlocks, width);
                ASSERT_EQ(got.size(), plain.size());
                const auto first = std::mismatch(got.begin(), got.end(), plain.begin()).first - got.begin();
                EXPECT_EQ(first, static_cast<long>(got.size()))
                    << (pixels == &plank ? "plank" : "shadow") << ", " << c.name
                    << (useBlocks ? ", blocks" : "") << ", " << width << " at a time"
                    << ": first differing pixel " << first;
            }
        }
    }
}

// A made picture copied onto the frame by us lands as SDL's own copy of it would, to the bit: blended or
// put in place, faded, cut at every side, at every mixing width.
TEST(FormRasterTest, CopiedPicturesLandAsSDLCopiesThem) {
    // Clear, opaque and every strength between, in runs shorter and longer than eight, over an odd width.
    constexpr int W = 29, H = 11, TARGET = 24;
    std::vector<uint32_t> picture(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint32_t a = y < 3 ? (x < 9 ? 0 : 255) : y < 6 ? (x * 37 + y * 11) & 0xFF : (x % 3 ? 255 : 0);
            picture[y * W + x] = a << 24 | static_cast<uint32_t>(x * 9) << 16 | static_cast<uint32_t>(y * 23) << 8 |
                                 static_cast<uint32_t>(200 - x);
        }
    // A frame with colour and alpha changing everywhere.
    std::vector<uint32_t> backdrop(TARGET * TARGET);
    for (int i = 0; i < TARGET * TARGET; ++i)
        backdrop[static_cast<std::size_t>(i)] = static_cast<uint32_t>(i * 2654435761u) | 0x20000000u;
    const auto sdlCopy = [&](int x, int y, bool blend, uint8_t fade) {
        std::vector<uint32_t> frame = backdrop;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), TARGET, TARGET, 32, TARGET * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, W, H);
        SDL_UpdateTexture(texture, nullptr, picture.data(), W * 4);
        SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(texture, fade);
        const SDL_Rect src{0, 0, W, H}, dst{x, y, W, H};
        SDL_RenderCopy(renderer, texture, &src, &dst);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return frame;
    };
    const struct {
        int x, y;
        bool blend;
        uint8_t fade;
    } cases[] = {{0, 0, true, 255}, {-5, -3, true, 255}, {-W, 4, true, 255}, {3, 17, true, 255},
                 {-7, 6, false, 255}, {2, 1, false, 255}, {1, -2, true, 128}, {4, 5, true, 1},
                 {4, 5, true, 0}};
    for (const auto& c : cases) {
        const std::vector<uint32_t> expected = sdlCopy(c.x, c.y, c.blend, c.fade);
        for (int width : {1, 4, 8}) {
            std::vector<uint32_t> frame = backdrop;
            const int before = SetMixingWidth(width);
            CopyPicture(picture.data(), W, W, H, {frame.data(), TARGET, TARGET, TARGET, c.x, c.y, c.fade}, c.blend);
            SetMixingWidth(before);
            const auto first = std::mismatch(frame.begin(), frame.end(), expected.begin()).first - frame.begin();
            EXPECT_EQ(first, static_cast<long>(frame.size()))
                << "at " << c.x << ", " << c.y << (c.blend ? " blended" : " put") << ", fade " << int(c.fade)
                << ", " << width << " at a time: first differing pixel " << first << " is " << std::hex
                << (first < long(frame.size()) ? frame[first] : 0) << " not "
                << (first < long(frame.size()) ? expected[first] : 0);
        }
    }
}

const Pixel BACKGROUND{20, 20, 20, 255};

class DrawnFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::CreateOffscreen(80, 80);
        ASSERT_TRUE(renderer);
        ASSERT_NE(renderer->textures().forms(), nullptr) << "the offscreen renderer is the software one";
        system = std::make_unique<RenderSystem>(*renderer);
        system->AttachTo(app);
        GameObject* eye = GameObject::Create("camera");
        eye->transform().SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->SetOrthographicSize(4);
        Camera::main()->SetBackgroundColor({20 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1});
    }
    SpriteRenderer* Piece(std::shared_ptr<Texture> texture, Vector3 at, float angle = 0) {
        GameObject* go = GameObject::Create("piece");
        go->transform().SetPosition(at);
        go->transform().SetEulerAngles({0, 0, angle});
        // Drawn at its own size: 10 pixels per unit on an 80 pixel target showing 8 units.
        return go->AddComponent<SpriteRenderer>(Sprite::Create(std::move(texture), 10));
    }
    DrawnForms& forms() { return *renderer->textures().forms(); }

    App app;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> system;
    std::shared_ptr<Texture> plank =
        Texture::FromPixels("plank", std::vector<uint8_t>(16 * 8 * 4, 255), 16, 8);
};

TEST_F(DrawnFormsTest, TurnsBelowHalfAPixelAreNone) {
    EXPECT_EQ(DrawnForms::Turn(0.2f, 20, 10), 0) << "moves a corner by 0.04 px";
    EXPECT_NE(DrawnForms::Turn(5.0f, 20, 10), 0);
    // Rounded to the nearest step, no corner of the picture lands more than half a pixel off.
    for (float angle : {0.7f, 13.3f, -48.1f, 179.9f}) {
        const float step = DrawnForms::TurnStep(200, 40);
        const float error = std::abs(DrawnForms::Turn(angle, 200, 40) * step - angle) * 3.14159265f / 180.0f;
        EXPECT_LE(error * 102.0f, 0.5f) << angle;
    }
}

TEST_F(DrawnFormsTest, AStillSpriteIsMadeOnceAndAMovingOneReusesOnePicture) {
    SpriteRenderer* still = Piece(plank, {-2, 0}, 30);
    SpriteRenderer* twin = Piece(plank, {2, 2}, 30);
    app.StepFrames(5);
    EXPECT_EQ(forms().made(), 1) << "one texture, size and turn: one form for both pieces";
    EXPECT_NE(renderer->ReadPixel(20, 40), BACKGROUND) << "the turned piece is drawn";
    const int made = forms().made();
    for (int f = 0; f < 30; ++f) {
        twin->transform().SetEulerAngles({0, 0, 30.0f + 9.0f * static_cast<float>(f)});
        app.Step(1.0f / 60);
    }
    EXPECT_EQ(forms().made(), made) << "a swinging piece is not kept in every pose";
    app.StepFrames(4);
    EXPECT_EQ(forms().made(), made + 1) << "at rest again it is kept";
    (void)still;
}

TEST_F(DrawnFormsTest, MovingPiecesDrawnStraightOntoTheTargetLookAsTheirKeptForms) {
    // Two pieces sharing a texture with clear and half-clear parts, one faded, one hanging off the corner.
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (int i = 0; i < 16 * 8; ++i) {
        const int x = i % 16, y = i / 16;
        rgba[i * 4 + 0] = static_cast<uint8_t>(x * 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(y * 30);
        rgba[i * 4 + 2] = 200;
        rgba[i * 4 + 3] = x < 3 ? 0 : y < 2 ? 100 : 255;
    }
    auto holed = Texture::FromPixels("holed", std::move(rgba), 16, 8);
    // A soft shadow: one colour, nowhere opaque, rising about 8 a pixel as a plank's does; bright, so that
    // errors show against the background. In motion it takes the nearest texel: a few levels off.
    std::vector<uint8_t> soft(40 * 32 * 4);
    for (int i = 0; i < 40 * 32; ++i) {
        const int x = i % 40, y = i / 40, edge = std::min({x, 39 - x, y, 31 - y});
        soft[i * 4 + 0] = 240, soft[i * 4 + 1] = 200, soft[i * 4 + 2] = 120;
        soft[i * 4 + 3] = static_cast<uint8_t>(std::min(edge * 8, 115));
    }
    auto shadow = Texture::FromPixels("shadow", std::move(soft), 40, 32);
    struct Turning {
        SpriteRenderer* piece;
        float from, step;
    };
    const struct {
        const char* name;
        std::function<std::vector<Turning>()> place;
        int tolerance;
    } cases[] = {
        {"pieces sharing a texture",
         [&] {
             SpriteRenderer* faded = Piece(holed, {-3.6f, 3.7f});
             faded->SetColor({1, 0.8f, 0.6f, 0.5f});
             return std::vector<Turning>{{Piece(holed, {-1, 1}), 40, -7}, {faded, -25, 11}};
         },
         2},
        {"a soft shadow", [&] { return std::vector<Turning>{{Piece(shadow, {0.5f, -0.5f}), 20, 13}}; }, 6},
    };
    for (const auto& c : cases) {
        const std::vector<Turning> pieces = c.place();
        for (int f = 0; f < 12; ++f) {
            for (const Turning& t : pieces)
                t.piece->transform().SetEulerAngles({0, 0, t.from + t.step * static_cast<float>(f)});
            app.Step(1.0f / 60);
        }
        const int made = forms().made();
        std::vector<uint8_t> moving, still;
        ASSERT_TRUE(renderer->ReadPixels(moving));
        app.StepFrames(6);
        ASSERT_GT(forms().made(), made) << c.name << ": at rest the poses are kept";
        ASSERT_TRUE(renderer->ReadPixels(still));
        ASSERT_EQ(moving.size(), still.size());
        int worst = 0;
        for (std::size_t i = 0; i < moving.size(); ++i)
            worst = std::max(worst, std::abs(int(moving[i]) - int(still[i])));
        EXPECT_LE(worst, c.tolerance) << c.name << ": each in its own pose, in the same place, blended alike";
        for (const Turning& t : pieces)
            GameObject::Destroy(&t.piece->gameObject());
    }
}

// Many large pieces showing up in one frame (a stage coming in) are blended straight on at first and
// pictured a few a frame; each keeps the picture its slot made once at rest, looking as it did when blended.
TEST_F(DrawnFormsTest, PiecesShowingUpAtOnceArePicturedAFewAFrameAndKeptAsBlended) {
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (int i = 0; i < 16 * 8; ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>(i * 2);
        rgba[i * 4 + 1] = 90;
        rgba[i * 4 + 2] = static_cast<uint8_t>(255 - i);
        rgba[i * 4 + 3] = i % 16 < 2 ? 0 : 200;
    }
    auto texture = Texture::FromPixels("big", std::move(rgba), 16, 8);
    forms().SetPictureBudget(100000);
    constexpr int PIECES = 8;
    for (int i = 0; i < PIECES; ++i) {
        GameObject* go = GameObject::Create("big piece");
        go->transform().SetPosition({static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 0.5f, 0});
        go->transform().SetEulerAngles({0, 0, 10.0f * static_cast<float>(i)});
        // 0.5 pixels a unit: drawn 320 x 160 pixels, about half the frame's budget for pictures; the last
        // (drawn on top) at 640 x 320, twice the budget, is made over several frames.
        go->AddComponent<SpriteRenderer>(Sprite::Create(texture, i == PIECES - 1 ? 0.25f : 0.5f));
    }
    std::vector<uint8_t> first, later;
    app.Step(1.0f / 60);
    ASSERT_TRUE(renderer->ReadPixels(first));
    EXPECT_EQ(forms().made(), 0) << "nothing made in the middle of the frame";
    int most = 0;
    for (int f = 0; f < 14; ++f) {
        const int before = forms().pictured();
        app.Step(1.0f / 60);
        most = std::max(most, forms().pictured() - before);
    }
    EXPECT_GT(most, 0);
    EXPECT_LT(most, PIECES) << "not every picture in one frame";
    EXPECT_EQ(forms().pictured(), PIECES) << "each pictured once";
    EXPECT_EQ(forms().made(), PIECES) << "and kept";
    ASSERT_TRUE(renderer->ReadPixels(later));
    ASSERT_EQ(first.size(), later.size());
    int worst = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        worst = std::max(worst, std::abs(int(first[i]) - int(later[i])));
    // Overlapping translucent pieces: each blend may round a level apart.
    EXPECT_LE(worst, 3) << "kept pictures look as the pieces blended straight on";
}

// A slow settle: each pose held just long enough to be pictured, then left. The next pose's picture is made
// in the texture the last one's slot held, and that pose, come back to, is drawn as itself again.
TEST_F(DrawnFormsTest, APoseLeftGivesUpItsTextureAndComesBackAsItself) {
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (int i = 0; i < 16 * 8; ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>((i % 16) * 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>((i / 16) * 30);
        rgba[i * 4 + 2] = 200;
        rgba[i * 4 + 3] = i % 16 < 2 ? 0 : 255;
    }
    auto texture = Texture::FromPixels("striped", std::move(rgba), 16, 8);
    GameObject* go = GameObject::Create("piece");
    go->AddComponent<SpriteRenderer>(Sprite::Create(texture, 4));  // 32 x 16 pixels
    const auto hold = [&](float angle, int frames) {
        go->transform().SetEulerAngles({0, 0, angle});
        std::vector<uint8_t> pixels;
        for (int f = 0; f < frames; ++f)
            app.Step(1.0f / 60);
        EXPECT_TRUE(renderer->ReadPixels(pixels));
        return pixels;
    };
    const auto worst = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int most = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        return most;
    };
    hold(10, 4);
    const int pictured = forms().pictured(), made = forms().made();
    const std::vector<uint8_t> first = hold(30, 3);
    const std::vector<uint8_t> second = hold(37, 3);
    EXPECT_EQ(forms().pictured(), pictured + 2) << "each pose pictured once it stood still";
    EXPECT_EQ(forms().made(), made) << "and neither kept";
    ASSERT_GT(worst(first, second), 100) << "the two poses look apart";
    EXPECT_LE(worst(hold(30, 1), first), 2) << "the first pose drawn straight on again, not from the other's picture";
}

TEST_F(DrawnFormsTest, FormsOfDroppedTexturesGoAndTheBudgetHolds) {
    forms().SetBudget(64 * 1024);
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 12; ++i) {
        auto texture =
            Texture::FromPixels("p" + std::to_string(i), std::vector<uint8_t>(40 * 40 * 4, 255), 40, 40);
        pieces.push_back(&Piece(texture, {0, 0})->gameObject());
        app.StepFrames(2);
        GameObject::Destroy(pieces.back());
        app.StepFrames(1);
        EXPECT_LE(forms().bytes(), 64u * 1024) << "frame " << i;
    }
    renderer->textures().PurgeUnused();
    EXPECT_EQ(forms().size(), 0u);
}

TEST_F(DrawnFormsTest, ACoveredBoardIsMadeReadyNotDrawn) {
    Piece(plank, {0, 0}, 20);
    system->PushCover();
    app.StepFrames(2);
    EXPECT_EQ(renderer->ReadPixel(40, 40), BACKGROUND) << "hidden under the cover";
    EXPECT_EQ(forms().made(), 1) << "but its form is ready";
    system->PushCover();
    system->PopCover();
    app.Step(1.0f / 60);
    EXPECT_EQ(renderer->ReadPixel(40, 40), BACKGROUND) << "covers pair up";
    system->PopCover();
    app.Step(1.0f / 60);
    EXPECT_NE(renderer->ReadPixel(40, 40), BACKGROUND);
    EXPECT_EQ(forms().made(), 1) << "shown from the form made ahead";
}

}  // namespace

TEST(DrawnFormsCoverTest, WhatAnOpaqueSpriteDrawnLaterHidesIsPassedOverUnseen) {
    constexpr int SIZE = 240;
    auto renderer = Renderer::CreateOffscreen(SIZE, SIZE);
    ASSERT_TRUE(renderer);
    // A plank with a hole through its middle and a soft rim, and its larger soft shadow (one colour).
    constexpr int PW = 120, PH = 80, SW = 140, SH = 100;
    std::vector<uint8_t> plank(PW * PH * 4), shadow(SW * SH * 4);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x) {
            uint8_t* p = &plank[(y * PW + x) * 4];
            const int rim = std::min({x, y, PW - 1 - x, PH - 1 - y});
            const bool hole = (x - 60) * (x - 60) + (y - 40) * (y - 40) < 100;
            p[0] = static_cast<uint8_t>(100 + x), p[1] = static_cast<uint8_t>(60 + y * 3), p[2] = 40;
            p[3] = hole ? 0 : static_cast<uint8_t>(std::min(255, 85 * (rim + 1)));
        }
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) {
            uint8_t* p = &shadow[(y * SW + x) * 4];
            const int rim = std::min({x, y, SW - 1 - x, SH - 1 - y});
            p[0] = p[1] = p[2] = 30;
            p[3] = static_cast<uint8_t>(std::min(110, rim * 8));
        }
    const Sprite plankSprite = Sprite::Create(Texture::FromPixels("cover-plank", plank, PW, PH));
    const Sprite shadowSprite = Sprite::Create(Texture::FromPixels("cover-shadow", shadow, SW, SH));
    const auto frame = [&](const SpriteDraw& s, const SpriteDraw& p, bool hinted, bool withPlank) {
        renderer->Clear({0.2f, 0.4f, 0.6f, 1});
        renderer->DrawSprite(shadowSprite, s, hinted ? &plankSprite : nullptr, hinted ? &p : nullptr);
        if (withPlank) renderer->DrawSprite(plankSprite, p);
        std::vector<uint8_t> rgba;
        renderer->ReadPixels(rgba);
        return rgba;
    };
    struct Case {
        float angle;
        bool flipX;
        float fade;  // the plank's
    } cases[] = {{0, false, 1}, {17, false, 1}, {-48.5f, true, 1}, {103, false, 1}, {200, true, 1}, {30, false, 0.7f}};
    for (const Case& c : cases) {
        const float a = c.angle * 3.14159265f / 180;
        // The shadow a fixed step down the screen from the plank, whatever its turn.
        const SpriteDraw p{{120, 120}, {PW, PH}, c.angle, c.flipX, false, {1, 1, 1, c.fade}};
        const SpriteDraw s{{124, 113}, {SW, SH}, c.angle, c.flipX, false, {1, 1, 1, 1}};
        EXPECT_EQ(frame(s, p, true, true), frame(s, p, false, true)) << c.angle;
        // Drawn alone with the hint, the shadow leaves the plank's solid middle as it was.
        const std::vector<uint8_t> alone = frame(s, p, true, false), unhinted = frame(s, p, false, false);
        const int cx = 120 + static_cast<int>(std::lround(35 * std::cos(a))),
                  cy = SIZE - 1 - (120 + static_cast<int>(std::lround(35 * std::sin(a))));
        const std::size_t at = (static_cast<std::size_t>(cy) * SIZE + cx) * 4;
        EXPECT_EQ(alone[at] != unhinted[at], c.fade == 1) << c.angle << ": passed over only under an unfaded plank";
    }
}
