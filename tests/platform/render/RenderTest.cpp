// Headless drawing into a small software target: sorting, holes, camera mapping, flips, passes, screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/loop/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgBuilder.h"
#include "platform/util/Log.h"

using namespace Platform;

namespace {

constexpr int SIDE = 60;  // target pixels; with orthographic size 3, 10 pixels per unit

// These colours differ from one another by at least 235 in some channel, so the tolerance of 8 in
// Near can never mistake one for another.
const Pixel RED{255, 0, 0, 255};
const Pixel BLUE{0, 0, 255, 255};
const Pixel GREEN{0, 255, 0, 255};
const Pixel BACKGROUND{20, 20, 20, 255};

// Colour equality that ignores alpha, with a little room for filtering.
::testing::AssertionResult Near(Pixel got, Pixel want, int tolerance = 8) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got rgb(" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want rgb("
           << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

// With each byte at 255 the texture is opaque white, so a renderer's tint comes out as exactly the
// colour it was given.
std::shared_ptr<Texture> WhiteSquare() {
    return Texture::FromPixels("white", std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4);
}

// Alpha is not carried over: the result is opaque whatever the pixel's alpha. Tests that need
// translucency set the colour themselves.
Color ToColor(Pixel p) {
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1};
}

// Each test gets its own app, offscreen target and camera. Objects are placed in world units,
// app.Step draws them, and At reads the result back. Nothing reaches the picture until a step has
// run.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_HINT_RENDER_DRIVER", "software", 1);
        renderer = Renderer::CreateOffscreen(SIDE, SIDE);
        ASSERT_TRUE(renderer);
        system = std::make_unique<RenderSystem>(*renderer);
        system->AttachTo(app);
        GameObject* eye = GameObject::Create("camera");
        // The camera stands at z -10 and looks towards positive z, so a smaller z is nearer to it.
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->SetOrthographicSize(3);
        camera->SetBackgroundColor(ToColor(BACKGROUND));
    }

    // A square of `size` units, centred on its pivot.
    SpriteRenderer* Square(Vector3 at, float size, Pixel colour, int order = 0) {
        GameObject* go = GameObject::Create("square");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale({size, size, 1});
        // Four pixels at 4 pixels per unit make a sprite one unit wide, so the local scale set
        // above is directly its size in units.
        auto* sr = go->AddComponent<SpriteRenderer>(Sprite::Create(white, 4));
        sr->SetColor(ToColor(colour));
        sr->SetSortingOrder(order);
        return sr;
    }

    // World point to the pixel under it.
    Pixel At(Vector2 world) {
        // Screen points and ReadPixel both count from the bottom-left, so no flip is needed. World
        // (1.5, 0) with the default camera is 30 + 1.5 * 10 = 45 across and 30 up. Fractions are
        // cut off by the casts.
        Vector3 s = camera->WorldToScreenPoint(world);
        return renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    // Members are destroyed in reverse order: the render system goes before the renderer it refers
    // to, and the app outlives both.
    App app;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> system;
    Camera* camera = nullptr;
    std::shared_ptr<Texture> white = WhiteSquare();
};

}  // namespace

TEST_F(RenderTest, SortingDecidesWhichColourWins) {
    struct Case {
        const char* name;
        int layerA, orderA;
        float zA;
        int layerB, orderB;
        float zB;
        bool aWins;
    };
    // The keys are compared in turn: layer, then order, then z, then the time of enabling. Each
    // row lets a later key speak against an earlier one, or ties the earlier ones: in the second,
    // layer 1 wins although its order is -5 against 10.
    const Case cases[] = {
        {"higher order on top", 0, 1, 0, 0, 0, 0, true},
        {"layer beats order", 1, -5, 0, 0, 10, 0, true},
        {"lower layer loses whatever its order", -1, 50, 0, 0, 0, 0, false},
        {"same order: nearer z on top", 0, 3, 0, 0, 3, 2, true},
        {"same order: farther z below", 0, 3, 4, 0, 3, 1, false},
        {"order beats z", 0, 2, 5, 0, 1, 0, true},
        {"full tie: enabled later on top", 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* a = Square({0, 0, c.zA}, 2, RED, c.orderA);
        a->SetSortingLayer(c.layerA);
        // Created second, so on a full tie b is the one enabled later and covers a.
        SpriteRenderer* b = Square({0, 0, c.zB}, 2, BLUE, c.orderB);
        b->SetSortingLayer(c.layerB);
        app.Step(1.0f / 60);
        EXPECT_TRUE(Near(At({0, 0}), c.aWins ? RED : BLUE));
        GameObject::Destroy(&a->gameObject());
        GameObject::Destroy(&b->gameObject());
        // Destroy takes effect at the end of a frame, so this step clears both squares away; left
        // in place they would take part in the next case.
        app.Step(1.0f / 60);
        EXPECT_TRUE(SpriteRenderer::all().empty());
    }
}

TEST_F(RenderTest, ReEnabledRendererDrawsAfterItsEqualsAndHiddenOnesAreSkipped) {
    SpriteRenderer* a = Square({0, 0, 0}, 2, RED);
    SpriteRenderer* b = Square({0, 0, 0}, 2, BLUE);
    SpriteRenderer* c = Square({0, 0, 0}, 2, GREEN, -1);
    app.Step(1.0f / 60);
    EXPECT_TRUE(Near(At({0, 0}), BLUE));
    // Switching off and on again puts a behind b in the order of enabling, so a is now drawn last
    // and covers it.
    a->SetEnabled(false);
    a->SetEnabled(true);
    app.Step(1.0f / 60);
    EXPECT_TRUE(Near(At({0, 0}), RED));

    a->gameObject().SetActive(false);
    b->SetColor({0, 0, 1, 0});  // fully clear: not drawn at all
    app.Step(1.0f / 60);
    EXPECT_TRUE(Near(At({0, 0}), GREEN));
    // Only c is drawn, but the list still holds two: b stays registered although it is clear,
    // while the inactive a has left it.
    EXPECT_EQ(system->spritesDrawn(), 1);
    EXPECT_EQ(SpriteRenderer::all().size(), 2u);
    (void)c;
}

TEST_F(RenderTest, HoleCutInAPlankShowsWhatLiesBeneath) {
    // A 4 x 1 unit plank at 20 pixels per unit, with a hole at its right end.
    SvgBuilder svg(80, 20);
    SvgPath plank;
    // Both shapes go into one path so that the circle is cut out of the plank; filled as separate
    // paths, it would simply be painted over it. Its centre lies at (70 - 40) / 20 = 1.5 units
    // right of the middle, with a radius of 8 / 20 = 0.4.
    plank.RoundedRect(0, 0, 80, 20, 4).Circle(70, 10, 8);
    svg.Path(plank, SvgStyle::Fill(Color(1, 0, 0)));
    GameObject* p = GameObject::Create("plank");
    auto* sr = p->AddComponent<SpriteRenderer>(Sprite::Create(svg.BuildTexture("plank"), 20));
    sr->SetSortingOrder(1);
    // Six units fill the whole view, so wherever the plank is absent the pixel is blue and not the
    // background.
    Square({0, 0, 0}, 6, BLUE);  // the board under it

    app.Step(1.0f / 60);
    EXPECT_TRUE(Near(At({1.5f, 0}), BLUE)) << "through the hole";
    EXPECT_TRUE(Near(At({0.5f, 0}), RED)) << "the plank's body";
    EXPECT_TRUE(Near(At({-1.5f, 0}), RED)) << "no hole at the other end";

    // Turned a quarter counter-clockwise, the hole goes up; scaled down, it comes in with the plank.
    p->transform().SetEulerAngles({0, 0, 90});
    app.Step(1.0f / 60);
    EXPECT_TRUE(Near(At({0, 1.5f}), BLUE));
    EXPECT_TRUE(Near(At({0, -1.5f}), RED));
    EXPECT_TRUE(Near(At({1.5f, 0}), BLUE)) << "the board where the plank no longer lies";
    p->transform().SetLocalScale({0.8f, 0.8f, 1});
    app.Step(1.0f / 60);
    // Scaled by 0.8 the hole's centre moves from 1.5 to 1.2 and the plank's end from 2 to 1.6, so
    // 1.75 lies just past it.
    EXPECT_TRUE(Near(At({0, 1.2f}), BLUE));
    EXPECT_TRUE(Near(At({0, 1.75f}), BLUE)) << "beyond the shortened plank";
    EXPECT_TRUE(Near(At({0, 0.5f}), RED));
}

TEST_F(RenderTest, PivotFlipsAndNegativeScaleMirrorAboutThePivot) {
    // A 2 x 1 sprite whose pivot is its left edge: it covers x in [0, 2] unless mirrored.
    struct Case {
        const char* name;
        bool flipX;
        float scaleX;
        bool rightSide;
    };
    // Flip and negative scale each mirror the sprite about its pivot, the left edge, so it moves
    // to the other side entirely; together they undo each other.
    const Case cases[] = {
        {"plain", false, 1, true},
        {"flipX", true, 1, false},
        {"negative scale", false, -1, false},
        {"both cancel", true, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("half");
        go->transform().SetLocalScale({c.scaleX, 1, 1});
        // A 4 by 2 pixel cut of the texture at 2 pixels per unit gives 2 by 1 units. The pivot is
        // halfway up, so it reaches 0.5 above and below, and y 0.8 is clear of it.
        auto* sr =
            go->AddComponent<SpriteRenderer>(Sprite::Create(white, PixelRect{0, 0, 4, 2}, 2, {0, 0.5f}));
        sr->SetColor(ToColor(RED));
        sr->SetFlipX(c.flipX);
        app.Step(1.0f / 60);
        EXPECT_TRUE(Near(At({1.5f, 0}), c.rightSide ? RED : BACKGROUND));
        EXPECT_TRUE(Near(At({-1.5f, 0}), c.rightSide ? BACKGROUND : RED));
        EXPECT_TRUE(Near(At({1.5f, 0.8f}), BACKGROUND)) << "half a unit tall";
        GameObject::Destroy(go);
        app.Step(1.0f / 60);  // destruction comes at the end of the frame
    }
}

TEST_F(RenderTest, TintMultipliesTheTexture) {
    SvgBuilder svg(8, 8);
    svg.Rect(0, 0, 8, 8, SvgStyle::Fill(Color(1, 0.5f, 1)));
    GameObject* go = GameObject::Create("tinted");
    go->transform().SetLocalScale({3, 3, 1});
    auto* sr = go->AddComponent<SpriteRenderer>(Sprite::Create(svg.BuildTexture("pinkish"), 8));
    sr->SetColor({0, 1, 1, 1});
    app.Step(1.0f / 60);
    // Channel by channel: (255, 128, 255) times (0, 1, 1) leaves (0, 128, 255).
    EXPECT_TRUE(Near(At({0, 0}), Pixel{0, 128, 255, 255}));
    sr->SetColor({1, 1, 1, 0.5f});  // half over the dark background
    app.Step(1.0f / 60);
    // Red is 255 * 0.5 + 20 * 0.5 = 137.5, and green 128 * 0.5 + 20 * 0.5 = 74.
    EXPECT_TRUE(Near(At({0, 0}), Pixel{138, 74, 138, 255}));
}

TEST_F(RenderTest, OrthographicSizeIsHalfTheVisibleHeight) {
    // A sprite exactly as tall as the view fills it from the bottom row to the top one.
    camera->SetOrthographicSize(2);
    camera->transform().SetPosition({5, -3, -10});
    // Size 2 shows 4 units of height, so this square spans the view exactly: x from 3 to 7 and y
    // from -5 to -1. Reading the outermost rows and column catches a picture off by one pixel.
    Square({5, -3, 0}, 4, GREEN);
    // It begins at x 7.9, while the view ends at 7, so it must not count as drawn.
    Square({5 + 3, -3, 0}, 0.2f, RED);  // beyond the right edge (half width is 2 at aspect 1)
    app.Step(1.0f / 60);
    EXPECT_TRUE(Near(renderer->ReadPixel(30, 0), GREEN));
    EXPECT_TRUE(Near(renderer->ReadPixel(30, SIDE - 1), GREEN));
    EXPECT_TRUE(Near(renderer->ReadPixel(0, 30), GREEN));
    EXPECT_EQ(system->spritesDrawn(), 1) << "the one out of view is culled";
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), SIDE / 4.0f);
}

// No render system is attached here, so the target size is given by hand. The mapping is pure
// arithmetic and needs no picture.
TEST(CameraTest, ScreenAndWorldRoundTripFromTheBottomLeft) {
    App app;
    GameObject* eye = GameObject::Create("camera");
    auto* cam = eye->AddComponent<Camera>();
    struct Case {
        int w, h;
        float size;
        Vector3 at;
    };
    const Case cases[] = {
        {720, 1280, 8, {0, 0, -10}}, {1280, 720, 5, {3, -2, -20}}, {100, 100, 0.5f, {-7, 9, -1}}};
    for (const Case& c : cases) {
        eye->transform().SetPosition(c.at);
        cam->SetTargetSize(c.w, c.h);
        cam->SetOrthographicSize(c.size);
        EXPECT_FLOAT_EQ(cam->aspect(), static_cast<float>(c.w) / c.h);
        // The view's corners.
        Vector3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 10});
        EXPECT_NEAR(bottomLeft.x, c.at.x - c.size * cam->aspect(), 1e-4f);
        EXPECT_NEAR(bottomLeft.y, c.at.y - c.size, 1e-4f);
        EXPECT_NEAR(bottomLeft.z, c.at.z + 10, 1e-4f);
        Vector3 top = cam->WorldToScreenPoint({c.at.x, c.at.y + c.size, 0});
        EXPECT_NEAR(top.x, c.w / 2.0f, 1e-3f);
        EXPECT_NEAR(top.y, static_cast<float>(c.h), 1e-3f) << "y grows upwards";
        EXPECT_NEAR(top.z, -c.at.z, 1e-4f);
        for (Vector3 p : {Vector3{1.25f, -0.5f, 3}, Vector3{-4, 7.5f, 0}, Vector3{0.01f, 0.02f, 12}}) {
            // WorldToScreenPoint leaves the depth in z, and that is what lets the way back recover
            // all three coordinates.
            Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
            EXPECT_NEAR(back.z, p.z, 1e-3f);
        }
        Ray ray = cam->ScreenPointToRay({c.w * 0.25f, c.h * 0.75f});
        Vector3 through = cam->ScreenToWorldPoint({c.w * 0.25f, c.h * 0.75f, 0});
        // The projection is orthographic: a ray starts on the near plane straight in front of its
        // screen point and runs parallel to the z axis, whichever point is chosen.
        EXPECT_NEAR(ray.origin.x, through.x, 1e-4f);
        EXPECT_NEAR(ray.origin.y, through.y, 1e-4f);
        EXPECT_NEAR(ray.origin.z, c.at.z + cam->nearClipPlane(), 1e-4f);
        EXPECT_EQ(ray.direction, (Vector3{0, 0, 1}));
    }
    EXPECT_EQ(Camera::main(), cam);
    LogCapture log;
    cam->SetOrthographicSize(0);
    // 0.5 is the size left by the last case of the loop; changing that table changes this value
    // too.
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 0.5f) << "an impossible size keeps the last one";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    eye->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, PassesDrawAboveSpritesInTheirOrder) {
    Square({0, 0, 0}, 6, RED, 1000);
    std::vector<int> ran;
    // Added first but with the higher order, so it has to run second and paint its blue over the
    // green.
    system->AddPass(5, [&](Renderer& r) {
        ran.push_back(5);
        r.FillRect({0, 0}, {30, 30}, ToColor(BLUE));
    });
    const int early = system->AddPass(1, [&](Renderer& r) {
        ran.push_back(1);
        r.FillRect({0, 0}, {60, 60}, ToColor(GREEN));
    });
    app.Step(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<int>{1, 5}));
    EXPECT_TRUE(Near(renderer->ReadPixel(10, 10), BLUE)) << "bottom-left quarter";
    EXPECT_TRUE(Near(renderer->ReadPixel(50, 50), GREEN));
    system->RemovePass(early);
    app.Step(1.0f / 60);
    // Blue covers only up to 30, so with the green pass gone the sprite shows here again. Its
    // order of 1000 did not lift it above the passes.
    EXPECT_TRUE(Near(renderer->ReadPixel(50, 50), RED));
}

TEST_F(RenderTest, ScreenshotIsWrittenAndAFailureIsReported) {
    Square({0, 0, 0}, 2, RED);
    app.Step(1.0f / 60);
    const auto path = std::filesystem::temp_directory_path() / "tw_render_test_shot.png";
    // A file left from an earlier run would satisfy the size check below, so it is removed first.
    std::filesystem::remove(path);
    EXPECT_TRUE(system->SaveScreenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);

    LogCapture log;
    EXPECT_FALSE(system->SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RenderTest, BrokenSvgIsReportedOnceAndDrawsNothing) {
    LogCapture log;
    GameObject* go = GameObject::Create("broken");
    go->AddComponent<SpriteRenderer>(
        Sprite::Create(Texture::FromSvg("broken", "<svg this is not", 10, 10), 5));
    // The broken texture is asked for in three frames; a single error means the failure is
    // remembered and not tried anew each time.
    app.StepFrames(3);
    EXPECT_TRUE(Near(At({0, 0}), BACKGROUND));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(
        "Texture 'broken': could not be rasterised: the text is not a whole SVG document.", LogLevel::Error));
}

// Under a cover an SVG picture is rasterised on the cache's worker: the covered frame that asks for it does
// not wait, and once shown it looks and reports as if it had been made on the spot.
TEST_F(RenderTest, CoveredSvgIsRasterisedAheadOffTheFrame) {
    // A broken text must come out like a good one: settled by the worker, drawn as nothing, and
    // reported with one error.
    struct Case {
        const char* name;
        std::string svg;
        Pixel centre;
        int errors;
    };
    const Case cases[] = {
        {"a picture",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" )"
         R"(fill="#FF0000"/></svg>)",
         RED, 0},
        {"a broken text", "<svg this is not", BACKGROUND, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto texture = Texture::FromSvg(c.name, c.svg, 10, 10);
        GameObject* go = GameObject::Create("svg");
        go->transform().SetLocalScale({2, 2, 1});
        go->AddComponent<SpriteRenderer>(Sprite::Create(texture, 5));
        system->PushCover();
        // The count is taken before the covered frame, since that frame is the first to ask for
        // this texture.
        const std::size_t before = renderer->textures().size();
        app.Step(1.0f / 60);
        EXPECT_EQ(renderer->textures().size(), before) << c.name << ": not made within the covered frame";
        // Prepare turns true once the worker has finished, for a failed text as well. The loop
        // polls every 2 ms, up to 500 times, so a stuck worker fails the test after about a second
        // and does not hang it.
        for (int i = 0; i < 500 && !renderer->textures().Prepare(*texture); ++i)
            SDL_Delay(2);
        EXPECT_TRUE(renderer->textures().Prepare(*texture)) << c.name;
        app.Step(1.0f / 60);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.name;
        system->PopCover();
        app.StepFrames(2);
        EXPECT_TRUE(Near(At({0, 0}), c.centre)) << c.name;
        // Drawing the texture uncovered must not add a second error to the one already logged
        // under the cover.
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.name << ": reported once";
        GameObject::Destroy(go);
        app.Step(1.0f / 60);
    }
}

TEST_F(RenderTest, TexturesOfDroppedSourcesAreFreed) {
    for (int i = 0; i < 100; ++i) {
        // The source is dropped at the end of each pass, so an entry in the cache must not keep it
        // alive; otherwise the purge below would find nothing to free.
        auto t = Texture::FromPixels("t" + std::to_string(i), std::vector<uint8_t>(4, 255), 1, 1);
        EXPECT_TRUE(renderer->textures().Get(*t).texture);
    }
    renderer->textures().PurgeUnused();
    // Zero also relies on no step having run: the fixture's white texture is still alive, but it
    // was never drawn and has no entry.
    EXPECT_EQ(renderer->textures().size(), 0u);
}

TEST_F(RenderTest, OpaqueTextureStillFadesAndTurnsWithClearCorners) {
    SpriteRenderer* sr = Square({0, 0, 0}, 2, RED);
    sr->SetColor({1, 0, 0, 0.5f});
    app.Step(1.0f / 60);
    // Half of 255 plus half of 20 gives about 138 for red; green and blue keep half the
    // background, 10.
    EXPECT_TRUE(Near(At({0, 0}), Pixel{138, 10, 10, 255}));
    sr->SetColor(ToColor(RED));
    sr->transform().SetEulerAngles({0, 0, 45});
    app.Step(1.0f / 60);
    EXPECT_TRUE(Near(At({0, 0}), RED));
    // A 2 unit square turned by 45 degrees reaches 1.41 along the axes, so 1.1 is inside. At (0.9,
    // 0.9) the coordinates add up to 1.8, more than 1.41, so that point is outside.
    EXPECT_TRUE(Near(At({0, 1.1f}), RED)) << "towards a corner of the diamond";
    EXPECT_TRUE(Near(At({1.1f, 0}), RED));
    EXPECT_TRUE(Near(At({0.9f, 0.9f}), BACKGROUND)) << "outside the diamond, inside its bounding box";
}

namespace {
// A limit of zero frames or zero seconds means no such limit: a run given only one of them ends by
// that one.
RunOptions Limits(int frames, float seconds = 0, float dt = 1.0f / 60, std::string screenshot = {}) {
    RunOptions o;
    o.frames = frames;
    o.seconds = seconds;
    o.dt = dt;
    o.screenshot = std::move(screenshot);
    return o;
}

// Moves 3 units per second, so its final position tells how much time the runner really passed on.
struct Walker : Component {
    void Update(float dt) override {
        transform().SetPosition(transform().position() + Vector3{dt * 3, 0, 0});
    }
};
}  // namespace

TEST_F(RenderTest, HeadlessRunnerStepsExactlyAndKeepsOnlyTheLastFrame) {
    SpriteRenderer* sr = Square({-2, 0, 0}, 1, GREEN);
    sr->gameObject().AddComponent<Walker>();
    HeadlessRunner runner(app, system.get());
    EXPECT_EQ(runner.Run(Limits(10)), 10);
    EXPECT_EQ(Time::frameCount(), 10);
    EXPECT_EQ(runner.Run(Limits(0, 0.5f)), 30);
    // One second at 0.25 a frame is used up after 4 frames, before the limit of 10.
    EXPECT_EQ(runner.Run(Limits(10, 1, 0.25f)), 4) << "whichever limit comes first";
    // The first two runs make 40 frames of 1/60 second and the third adds one second: -2 + 3 *
    // 1.667 = 3.
    EXPECT_NEAR(sr->transform().position().x, -2 + 3 * (40 / 60.0f + 1), 1e-3f);
    EXPECT_FALSE(system->suspended());

    // The frames were not drawn, but the screenshot shows the last one.
    sr->transform().SetPosition({1, 0, 0});
    // A step of zero time draws the square at its new place without Walker moving it on.
    app.Step(0);
    const auto path = std::filesystem::temp_directory_path() / "tw_headless_runner.png";
    bool ok = false;
    system->SetSuspended(true);
    // Drawing is suspended on the way in, yet the runner must still produce the picture and report
    // through ok that it was written.
    runner.Run(Limits(1, 0, 0, path.string()), &ok);
    system->SetSuspended(false);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    EXPECT_TRUE(Near(At({1, 0}), GREEN));
    EXPECT_TRUE(Near(At({-2, 0}), BACKGROUND));
}

TEST(RenderSystemTest, SuspendedFramesStillSizeTheCameraToTheTarget) {
    App app;
    auto renderer = Renderer::CreateOffscreen(40, 30);
    ASSERT_TRUE(renderer);
    RenderSystem system(*renderer);
    system.AttachTo(app);
    system.SetSuspended(true);
    auto* cam = GameObject::Create("camera")->AddComponent<Camera>();
    app.Step(1.0f / 60);
    // The size must arrive even when nothing is drawn, since the camera's aspect and screen
    // mapping depend on it.
    EXPECT_EQ(cam->pixelWidth(), 40);
    EXPECT_EQ(cam->pixelHeight(), 30);
    EXPECT_FLOAT_EQ(cam->aspect(), 4.0f / 3.0f);
}

// Blended fills take a quicker path than SDL's own: the picture must match SDL's to the bit, over what
// was queued before them, at the screen's edges and at fractional corners.
TEST(FillTest, TranslucentFillsMatchTheRenderersOwnBlend) {
    struct Case {
        Vector2 at, size;
        Color color;
    };
    // All the fills land in one picture, each over the ones before it, so an error in an early one
    // carries into the rest. The alphas include the smallest and largest translucent steps, 1 and
    // 254 of 255, and a fully opaque fill.
    const Case cases[] = {
        {{0, 0}, {SIDE, SIDE}, {0.1f, 0.2f, 0.3f, 0.5f}},
        {{-10, 5.6f}, {30.4f, 70}, {1, 1, 1, 1 / 255.0f}},
        {{40, -3}, {50, 20.7f}, {0.9f, 0.4f, 0, 254 / 255.0f}},
        {{12.2f, 12.9f}, {0.3f, 0.2f}, {0, 0, 1, 0.3f}},  // below a pixel: SDL still fills one
        {{5, 50}, {20, 20}, {0.3f, 0.9f, 0.5f, 1}},
    };
    std::vector<uint8_t> frames[2];
    // The first round takes the quicker path and the second SDL's own; everything else has to stay
    // identical between them.
    for (int sdlOwn = 0; sdlOwn < 2; ++sdlOwn) {
        auto r = Renderer::CreateOffscreen(SIDE, SIDE);
        ASSERT_TRUE(r);
        // A clip over the whole picture changes nothing drawn but keeps SDL's own fill.
        const SDL_Rect all{0, 0, SIDE, SIDE};
        if (sdlOwn) SDL_RenderSetClipRect(r->sdlRenderer(), &all);
        r->Clear({0.2f, 0.6f, 0.4f, 0.5f});
        SDL_SetRenderDrawBlendMode(r->sdlRenderer(), SDL_BLENDMODE_NONE);
        // Queued but not yet read back, this opaque left half has to be in the picture before the
        // blended fills; a quicker path that ran ahead of SDL's queue would blend with the wrong
        // colours.
        r->FillRect({0, 0}, {SIDE / 2.0f, SIDE}, {0.7f, 0.1f, 0.1f, 1});
        SDL_SetRenderDrawBlendMode(r->sdlRenderer(), SDL_BLENDMODE_BLEND);
        for (const Case& c : cases)
            r->FillRect(c.at, c.size, c.color);
        ASSERT_TRUE(r->ReadPixels(frames[sdlOwn]));
    }
    // Compared byte for byte with no tolerance, so even a different rounding in one channel fails.
    EXPECT_TRUE(frames[0] == frames[1]);
}
