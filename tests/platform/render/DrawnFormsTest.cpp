// The software renderer's drawn forms: the resampler itself, when forms are made, kept and thrown away, and
// the covered frames that make them ahead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/render/Camera.h"
#include "platform/render/FormRaster.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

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
