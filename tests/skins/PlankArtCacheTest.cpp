#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/SvgRaster.h"
#include "platform/render/Texture.h"
#include "skins/PlankArtCache.h"
#include "skins/art/PieceArt.h"
#include "skins/art/PlankShapes.h"

using namespace Tallowick;
using namespace Platform;

namespace {

constexpr float PPU = 60;

std::vector<uint8_t> Rasterised(PlankType type, SkinFinish finish) {
    SvgArt art = PieceArt::Plank(type, PPU, finish);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(RasteriseSvg(art.svg, art.frame.width, art.frame.height, rgba));
    return rgba;
}

}  // namespace

// The shapes are kept packed for the whole run; every finish must unpack to exactly what was rasterised,
// and the grey art must really be held at two bytes a pixel.
TEST(PlankArtCache, PackedShapesGiveBackTheRasterisedArtExactly) {
    const PlankType type = AllPlankTypes().front();
    for (SkinFinish finish : {SkinFinish::Wood, SkinFinish::Metal, SkinFinish::Candy, SkinFinish::Night,
                              SkinFinish::Paper, SkinFinish::Stone}) {
        SCOPED_TRACE(static_cast<int>(finish));
        PlankArtCache cache(PPU, finish);
        const Sprite sprite = cache.PlankSprite(type, {}, {1, 1});
        ASSERT_TRUE(sprite.valid());
        const std::vector<uint8_t> expected = Rasterised(type, finish);
        EXPECT_TRUE(sprite.texture->pixels() == expected);
        EXPECT_EQ(cache.baseBytes() * 2, expected.size());
    }
}

// A cut picture lets go of its bytes once a renderer has its own copy, and a second renderer still gets
// the same picture, holes and all; a texture that cannot be remade keeps its bytes.
TEST(PlankArtCache, CutPictureDroppedAfterUploadIsRemadeTheSame) {
    PlankArtCache cache(PPU);
    const PlankType type = AllPlankTypes().front();
    const std::vector<Vector2> holes{{0, 0}};
    const Sprite sprite = cache.PlankSprite(type, holes, {1, 1});
    ASSERT_TRUE(sprite.valid());
    const std::vector<uint8_t> cut = sprite.texture->pixels();
    ASSERT_FALSE(cut.empty());
    EXPECT_FALSE(cut == Rasterised(type, SkinFinish::Wood)) << "the hole was not punched";

    const int w = sprite.texture->width();
    const int h = sprite.texture->height();
    const SpriteDraw draw{{w * 0.5f, h * 0.5f}, {static_cast<float>(w), static_cast<float>(h)}};
    auto drawn = [&](std::vector<uint8_t>& frame) {
        auto renderer = Renderer::CreateOffscreen(w * 2, h * 2);
        ASSERT_NE(renderer, nullptr);
        renderer->Clear(Color::Black());
        renderer->DrawSprite(sprite, draw);
        ASSERT_TRUE(renderer->ReadPixels(frame));
    };
    std::vector<uint8_t> first, second;
    drawn(first);
    EXPECT_TRUE(sprite.texture->pixels().empty());
    EXPECT_TRUE(sprite.texture->PixelsNow() == cut);
    drawn(second);
    EXPECT_TRUE(first == second);

    auto kept = Texture::FromPixels("kept", std::vector<uint8_t>(16, 200), 2, 2);
    kept->DropPixels();
    EXPECT_EQ(kept->pixels().size(), 16u);
}

// A shape made on a worker is the one that is kept: asked again it says so, a plank of it and the shapes
// made for a stage while it is still being made take that one, rasterised once.
TEST(PlankArtCache, ShapesMadeAsideAreKeptOnceAndTakenByWhoeverNeedsThemFirst) {
    const auto& types = AllPlankTypes();
    ASSERT_GE(types.size(), 3u);
    PlankArtCache cache(PPU);
    // Started, then polled until made.
    EXPECT_FALSE(cache.PrepareShapeAside(types[0]));
    for (int polls = 0; !cache.PrepareShapeAside(types[0]) && polls < 10000; ++polls)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(cache.PrepareShapeAside(types[0]));
    const Sprite first = cache.PlankSprite(types[0], {}, {1, 1});
    ASSERT_TRUE(first.valid());
    EXPECT_TRUE(first.texture->pixels() == Rasterised(types[0], SkinFinish::Wood));

    // Still being made when a plank needs it, and when a stage's shapes are made beside it.
    EXPECT_FALSE(cache.PrepareShapeAside(types[1]));
    EXPECT_FALSE(cache.PrepareShapeAside(types[2]));
    const Sprite second = cache.PlankSprite(types[1], {}, {1, 1});
    ASSERT_TRUE(second.valid());
    EXPECT_TRUE(second.texture->pixels() == Rasterised(types[1], SkinFinish::Wood));
    const std::vector<PlankType> stage{types[2], types[1], types[2]};
    cache.PrepareShapes(stage);
    for (PlankType t : {types[0], types[1], types[2]})
        EXPECT_TRUE(cache.PrepareShapeAside(t));
    EXPECT_EQ(cache.baseBytes() * 2, Rasterised(types[0], SkinFinish::Wood).size() +
                                         Rasterised(types[1], SkinFinish::Wood).size() +
                                         Rasterised(types[2], SkinFinish::Wood).size());
}
