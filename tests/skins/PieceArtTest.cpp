/*
 * Checks the SVG pictures of planks, holes, screws and boards by rasterising them and reading
 * single pixels, and checks PunchHole on a raw pixel buffer. Each picture comes as text plus a
 * frame; Rasterise draws the text at the frame's size, and ToPixel uses the frame's pivot and
 * scale to turn a point in local units into a pixel. Tests compare the image size with the frame
 * before they sample, because a picture that fails to load comes back empty and the pixel readers
 * do no range checks.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "skins/art/HolePunch.h"
#include "skins/art/HoleRadius.h"
#include "skins/art/PieceArt.h"
#include "skins/art/PlankShapes.h"

using namespace Tallowick;

namespace {

// RGBA pixels, four bytes each, top row first and with no padding between rows, so pixel (x, y)
// starts at (y * w + x) * 4. Coordinates must lie inside the image.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    uint8_t Alpha(int x, int y) const { return rgba[static_cast<size_t>((y * w + x) * 4 + 3)]; }
    uint8_t Red(int x, int y) const { return rgba[static_cast<size_t>((y * w + x) * 4)]; }
    // Reads the pixel that contains the point: (10.9, 3.2) falls in pixel (10, 3).
    uint8_t AlphaAt(Vector2 px) const {
        return Alpha(static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)));
    }
};

// Rasterised the way the game does it; an empty image when SDL_image refuses the text.
Image Rasterise(const SvgArt& art) {
    Image img;
    // The stream reads directly from the text in `art`, which therefore has to live until loading
    // is done. The loader does not close the stream, so it is closed separately, whether or not
    // loading worked.
    SDL_RWops* rw = SDL_RWFromConstMem(art.svg.data(), static_cast<int>(art.svg.size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, art.frame.width, art.frame.height);
    SDL_RWclose(rw);
    if (!loaded) return img;
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any platform, which the
    // offsets 0 and 3 in Red and Alpha depend on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    img.w = s->w;
    img.h = s->h;
    img.rgba.resize(static_cast<size_t>(s->w * s->h * 4));
    // Copied row by row because a surface's pitch may be larger than w * 4; one single copy would
    // carry the padding along and shift later rows.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y * s->w * 4)],
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w * 4));
    SDL_FreeSurface(s);
    return img;
}

// Local y points up and pixel y points down, hence the minus. With the pivot at (20, 20) and 40
// pixels per unit, local (0.25, 0.25) is pixel (30, 10).
Vector2 ToPixel(const SpriteFrame& f, Vector2 local) {
    return {f.pivot.x + local.x * f.pixelsPerUnit, f.pivot.y - local.y * f.pixelsPerUnit};
}

void ExpectWellFormed(const std::string& svg) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
    // A coordinate that was not a finite number would be printed as one of these words. The search
    // covers the whole text, so an id containing them would fail as well.
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    // Every element is self-closed or closed.
    size_t open = 0, close = 0;
    // `<rect/>` counts one opening and one closing, and so does `<g></g>`. An XML declaration or a
    // comment would count as opened only, so the art has to do without them.
    for (size_t i = 0; i + 1 < svg.size(); ++i) {
        if (svg[i] == '<' && svg[i + 1] != '/') ++open;
        if ((svg[i] == '<' && svg[i + 1] == '/') || (svg[i] == '/' && svg[i + 1] == '>')) ++close;
    }
    EXPECT_EQ(open, close);
}

// The outermost ring of pixels must be fully transparent. An empty image passes without a single
// check, so callers compare sizes first.
void ExpectClearBorder(const Image& img) {
    for (int x = 0; x < img.w; ++x) {
        EXPECT_EQ(img.Alpha(x, 0), 0) << x;
        EXPECT_EQ(img.Alpha(x, img.h - 1), 0) << x;
    }
    for (int y = 0; y < img.h; ++y) {
        EXPECT_EQ(img.Alpha(0, y), 0) << y;
        EXPECT_EQ(img.Alpha(img.w - 1, y), 0) << y;
    }
}

}  // namespace

class PlankArt : public ::testing::TestWithParam<PlankType> {};

// The picture covers exactly the outline, placed by the frame's pivot, with a clear margin.
TEST_P(PlankArt, RasterMatchesTheOutlineAtItsPivot) {
    constexpr float PPU = 40;
    const PlankShape& shape = PlankShapes::Get(GetParam());
    SvgArt art = PieceArt::Plank(GetParam(), PPU);
    ExpectWellFormed(art.svg);
    EXPECT_EQ(art.frame.width,
              static_cast<int>(std::ceil(shape.bounds.Width() * PPU)) + 2 * SPRITE_MARGIN_PX);
    EXPECT_EQ(art.frame.height,
              static_cast<int>(std::ceil(shape.bounds.Height() * PPU)) + 2 * SPRITE_MARGIN_PX);
    Image img = Rasterise(art);
    ASSERT_EQ(img.w, art.frame.width);
    ASSERT_EQ(img.h, art.frame.height);
    ExpectClearBorder(img);

    int wrong = 0;
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            // The inverse of ToPixel, taken at the pixel's centre, hence the 0.5.
            Vector2 local{(x + 0.5f - art.frame.pivot.x) / PPU, (art.frame.pivot.y - y - 0.5f) / PPU};
            // Antialiasing gives pixels on the outline partial alpha, so a band of 1.5 pixels,
            // 0.0375 units here, is left out of the comparison.
            if (shape.DistanceToEdge(local) < 1.5f / PPU) continue;
            bool opaque = img.Alpha(x, y) > 128;
            // The counter rises only on a mismatch, and only the first three are reported one by
            // one, so a badly wrong picture does not flood the log.
            if (opaque != shape.OutlineContains(local) && ++wrong < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << " alpha " << int(img.Alpha(x, y));
        }
    }
    EXPECT_EQ(wrong, 0);
    // The face is light enough for a tint to show its own colour.
    Vector2 slot = ToPixel(art.frame, shape.holeSlots[0]);
    EXPECT_GT(img.Red(static_cast<int>(slot.x), static_cast<int>(slot.y)), 200);
}

TEST_P(PlankArt, ShadowIsSoftAndWiderThanThePlank) {
    constexpr float PPU = 40;
    SvgArt art = PieceArt::PlankShadow(GetParam(), PPU);
    ExpectWellFormed(art.svg);
    SpriteFrame plank = PieceArt::PlankFrame(GetParam(), PPU);
    EXPECT_GT(art.frame.width, plank.width);
    Image img = Rasterise(art);
    ASSERT_EQ(img.w, art.frame.width);
    ExpectClearBorder(img);
    const PlankShape& shape = PlankShapes::Get(GetParam());
    // Sampled under the plank's body, away from the soft edge, where the shadow should be at its
    // strongest.
    uint8_t under = img.AlphaAt(ToPixel(art.frame, shape.holeSlots[0]));
    EXPECT_GT(under, 60);
    EXPECT_LT(under, 200) << "a shadow is never solid";
    EXPECT_EQ(img.Red(img.w / 2, img.h / 2), 0) << "shadows are black; their alpha does the work";
}

// ToString supplies the test names, so its results must be distinct and valid as GoogleTest names.
INSTANTIATE_TEST_SUITE_P(Planks, PlankArt, ::testing::ValuesIn(AllPlankTypes()),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST(PieceArt, RoundPiecesRasteriseAtTheirFrames) {
    const SkinPalette& palette = SkinPalettes::All().front();
    for (float ppu : {48.0f, 100.0f}) {
        struct Case {
            const char* name;
            SvgArt art;
        };
        // The order matters: the checks after the loop pick the rim, the base hole and the screw
        // by index 0, 1 and 2.
        Case cases[] = {{"plank hole", PieceArt::PlankHole(ppu)},
                        {"base hole", PieceArt::BaseHole(ppu, palette)},
                        {"screw", PieceArt::Screw(ppu)},
                        {"screw shadow", PieceArt::ScrewShadow(ppu)},
                        {"board", PieceArt::BaseBoard({5, 3}, ppu, palette)}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectWellFormed(c.art.svg);
            Image img = Rasterise(c.art);
            ASSERT_EQ(img.w, c.art.frame.width);
            ASSERT_EQ(img.h, c.art.frame.height);
            ExpectClearBorder(img);
        }
        Image rim = Rasterise(cases[0].art), hole = Rasterise(cases[1].art), screw = Rasterise(cases[2].art);
        EXPECT_EQ(rim.AlphaAt(cases[0].art.frame.pivot), 0) << "the rim leaves the opening clear";
        // Just outside the opening: 0.02 units is about one pixel at 48 pixels per unit and two at
        // 100.
        EXPECT_EQ(rim.AlphaAt(ToPixel(cases[0].art.frame, {0, HoleRadius::PLANK_HOLE + 0.02f})), 255);
        EXPECT_EQ(hole.AlphaAt(cases[1].art.frame.pivot), 255);
        EXPECT_LT(hole.Red(static_cast<int>(cases[1].art.frame.pivot.x),
                           static_cast<int>(cases[1].art.frame.pivot.y)),
                  90)
            << "a base hole is dark";
        EXPECT_EQ(screw.AlphaAt(ToPixel(cases[2].art.frame, {HoleRadius::SCREW_HEAD * 0.7f, 0})), 255);
        // The screw head is about as wide as its frame says.
        EXPECT_NEAR(cases[2].art.frame.width, 2 * HoleRadius::SCREW_HEAD * ppu + 2 * SPRITE_MARGIN_PX, 1.01f);
    }
}

TEST(PieceArt, BoardFrameKeepsTheBoardCentredOnItsOrigin) {
    SpriteFrame f = PieceArt::BaseBoardFrame({10, 6}, 50);
    Image img = Rasterise(PieceArt::BaseBoard({10, 6}, 50, SkinPalettes::All()[2]));
    ASSERT_EQ(img.w, f.width);
    // A 10 x 6 board centred on its origin reaches to 5 and 3 units, so these points lie 0.1
    // units, or 5 pixels, inside each edge. They are placed with the frame from BaseBoardFrame,
    // which must therefore agree with the picture from BaseBoard.
    for (Vector2 inside : {Vector2{-4.9f, 0}, Vector2{4.9f, 0}, Vector2{0, 2.9f}, Vector2{0, -2.9f}})
        EXPECT_EQ(img.AlphaAt(ToPixel(f, inside)), 255) << inside.x << "," << inside.y;
    // Past the edges only the translucent drop shadow, which falls to the lower right.
    uint8_t left = img.AlphaAt(ToPixel(f, {-5.05f, 0})), top = img.AlphaAt(ToPixel(f, {0, 3.05f}));
    uint8_t right = img.AlphaAt(ToPixel(f, {5.05f, 0})), below = img.AlphaAt(ToPixel(f, {0, -3.06f}));
    EXPECT_LT(left, 60);
    EXPECT_LT(top, 60);
    EXPECT_LT(below, 200);
    EXPECT_GT(below, top);
    EXPECT_GT(right, left);
}

TEST(HolePunch, ClearsTheDiscWithASoftEdgeAndStaysInsideTheImage) {
    constexpr int W = 20, H = 12, PITCH = W * 4 + 8;  // rows padded like SDL surfaces may be
    std::vector<uint8_t> px(static_cast<size_t>(PITCH * H), 255);
    // Reads the buffer afresh on each call, so it shows the state after the latest punch.
    auto alpha = [&](int x, int y) { return px[static_cast<size_t>(y * PITCH + x * 4 + 3)]; };
    PunchHole(px.data(), W, H, PITCH, {10, 6}, 4);
    EXPECT_EQ(alpha(9, 5), 0);
    EXPECT_EQ(alpha(10, 6), 0);
    EXPECT_EQ(alpha(10, 0), 255);
    EXPECT_EQ(alpha(15, 6), 255);
    // A pixel the edge runs through keeps part of its alpha.
    uint8_t edge = alpha(13, 8);
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    // Colour bytes and row padding stay as they were.
    EXPECT_EQ(px[static_cast<size_t>(6 * PITCH + 10 * 4)], 255);
    EXPECT_EQ(px[static_cast<size_t>(6 * PITCH + W * 4)], 255);

    // Partly or wholly outside: clipped, no write past the buffer (the sanitiser build checks).
    PunchHole(px.data(), W, H, PITCH, {-2, -2}, 5);
    EXPECT_EQ(alpha(0, 0), 0);
    PunchHole(px.data(), W, H, PITCH, {100, 100}, 5);
    PunchHole(px.data(), W, H, PITCH, {W + 1.0f, H + 1.0f}, 3);
    EXPECT_EQ(alpha(W - 1, H - 1), 0);
    // With no pixels to work on, the call must simply return.
    PunchHole(nullptr, W, H, PITCH, {5, 5}, 3);
}
