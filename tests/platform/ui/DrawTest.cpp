// What the canvases put on the screen: colours, groups, sort order, and the text texture cache.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "UiFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIPainter.h"

namespace UiTesting {

class DrawTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Screen::SetSize(200, 200);
        renderer = Renderer::CreateOffscreen(200, 200);
        ASSERT_NE(renderer, nullptr);
        system = std::make_unique<RenderSystem>(*renderer);
    }
    void TearDown() override {
        CanvasSystem::Reset();
        system.reset();
        renderer.reset();
        UiFixture::TearDown();
    }
    Pixel Draw(int x, int y) {
        renderer->Clear(Color::Black());
        CanvasSystem::Draw(*renderer);
        return renderer->ReadPixel(x, y);
    }
    Image* Square(GameObject* parent, Vector2 centre, float side, Color c) {
        RectTransform* r = MakeRect(parent, "Square", {0, 0}, {0, 0}, centre, {side, side});
        auto* img = r->gameObject().AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> system;
};

TEST_F(DrawTest, ColoursGroupsAndSortOrderDecideThePixels) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 5);
    Square(low, {100, 100}, 100, {1, 0, 0, 1});
    Image* blue = Square(high, {100, 100}, 40, {0, 0, 1, 1});
    EXPECT_EQ(Draw(100, 100), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(Draw(70, 70), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(Draw(10, 10), (Pixel{0, 0, 0, 255}));

    auto* group = high->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    const Pixel half = Draw(100, 100);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 128, 2);
    group->SetAlpha(0);
    EXPECT_EQ(Draw(100, 100), (Pixel{255, 0, 0, 255}));
    group->SetAlpha(1);
    high->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(Draw(100, 100), (Pixel{255, 0, 0, 255})) << "now beneath the red square";
    blue->SetEnabled(false);
    high->GetComponent<Canvas>()->SetSortingOrder(10);
    EXPECT_EQ(Draw(100, 100), (Pixel{255, 0, 0, 255}));
}

// A graphic that costs a millisecond a draw; it counts its draws.
class SlowGraphic : public Graphic {
public:
    void Draw(UIDrawContext&) override {
        ++draws;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int draws = 0;
};

// Under the loading screen's cover the canvas draws a budget a frame, each graphic in turn, until every one
// was drawn once; a cover of the sprites alone (a stage cover on the canvas) and no cover draw everything.
TEST_F(DrawTest, UnderAScreenCoverEachGraphicIsDrawnInTurnWithinABudget) {
    GameObject* canvas = MakeCanvas();
    std::vector<SlowGraphic*> graphics;
    for (int i = 0; i < 12; ++i)
        graphics.push_back(MakeRect(canvas, "Slow", {0, 0}, {0, 0}, {100, 100}, {10, 10})
                               ->gameObject()
                               .AddComponent<SlowGraphic>());
    const auto drawn = [&] {
        int n = 0;
        for (const SlowGraphic* g : graphics) n += g->draws > 0;
        return n;
    };
    system->PushScreenCover();
    CanvasSystem::Draw(*renderer);
    EXPECT_LT(drawn(), 12) << "a first frame within the budget";
    EXPECT_GT(drawn(), 0);
    for (int frame = 0; frame < 12 && drawn() < 12; ++frame) CanvasSystem::Draw(*renderer);
    EXPECT_EQ(drawn(), 12) << "each in turn, none left behind";
    system->PopScreenCover();

    struct Case {
        const char* name;
        bool spriteCover;
    };
    for (const Case c : {Case{"no cover", false}, Case{"a cover of the sprites", true}}) {
        if (c.spriteCover) system->PushCover();
        std::vector<int> before;
        for (const SlowGraphic* g : graphics) before.push_back(g->draws);
        CanvasSystem::Draw(*renderer);
        for (std::size_t i = 0; i < graphics.size(); ++i) EXPECT_EQ(graphics[i]->draws, before[i] + 1) << c.name;
        if (c.spriteCover) system->PopCover();
    }
}

// A hidden page marked to be drawn ahead is drawn under the loading screen's cover only, so its first
// showing finds its pictures made; nothing else hidden is drawn, and nothing of it shows uncovered. A part
// marked so inside an unmarked hidden page (the cover between stages in the game page) is drawn too.
TEST_F(DrawTest, AHiddenCanvasMarkedAheadIsDrawnUnderTheCoverOnly) {
    // Pages are canvases nested in the screen's root canvas.
    GameObject* root = MakeCanvas();
    GameObject* ahead = &MakeRect(root, "Ahead", {0, 0}, {1, 1}, {}, {})->gameObject();
    GameObject* plain = &MakeRect(root, "Plain", {0, 0}, {1, 1}, {}, {})->gameObject();
    ahead->AddComponent<Canvas>();
    plain->AddComponent<Canvas>();
    ahead->GetComponent<Canvas>()->drawAheadWhenCovered = true;
    auto* a =
        MakeRect(ahead, "A", {0, 0}, {0, 0}, {100, 100}, {10, 10})->gameObject().AddComponent<SlowGraphic>();
    auto* p =
        MakeRect(plain, "P", {0, 0}, {0, 0}, {100, 100}, {10, 10})->gameObject().AddComponent<SlowGraphic>();
    GameObject* part = &MakeRect(plain, "Part", {0, 0}, {1, 1}, {}, {})->gameObject();
    part->AddComponent<Canvas>()->drawAheadWhenCovered = true;
    auto* q =
        MakeRect(part, "Q", {0, 0}, {0, 0}, {100, 100}, {10, 10})->gameObject().AddComponent<SlowGraphic>();
    ahead->GetComponent<Canvas>()->SetEnabled(false);
    plain->GetComponent<Canvas>()->SetEnabled(false);
    part->GetComponent<Canvas>()->SetEnabled(false);
    CanvasSystem::Draw(*renderer);
    EXPECT_EQ(a->draws + q->draws, 0) << "hidden and uncovered";
    system->PushScreenCover();
    for (int frame = 0; frame < 3; ++frame) CanvasSystem::Draw(*renderer);
    system->PopScreenCover();
    EXPECT_GT(a->draws, 0);
    EXPECT_GT(q->draws, 0) << "marked inside a hidden page";
    EXPECT_EQ(p->draws, 0) << "hidden and not marked";
    const int before = a->draws + q->draws;
    CanvasSystem::Draw(*renderer);
    EXPECT_EQ(a->draws + q->draws, before);
}

TEST_F(DrawTest, RoundedShapesLeaveTheirCornersClear) {
    GameObject* canvas = MakeCanvas();
    Image* pill = Square(canvas, {100, 100}, 100, {0, 1, 0, 1});
    pill->shape = Image::Shape::Circle;
    EXPECT_EQ(Draw(100, 100), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(Draw(55, 55), (Pixel{0, 0, 0, 255})) << "outside the circle, inside its square";
    EXPECT_EQ(Draw(100, 145), (Pixel{0, 255, 0, 255}));
}

// The software renderer keeps colour-multiplied copies of the shapes' corners; a new colour, a fade, or two
// shapes sharing one corner texture in different colours must never draw a stale copy.
TEST_F(DrawTest, CachedTintedCornersFollowEveryColourChange) {
    GameObject* canvas = MakeCanvas();
    Image* a = Square(canvas, {50, 100}, 80, {0, 1, 0, 1});
    Image* b = Square(canvas, {150, 100}, 80, {1, 0, 0, 1});
    a->shape = b->shape = Image::Shape::Circle;  // all corner cells: every pixel comes from the texture
    auto at = [&](int x, int y) {
        renderer->Clear(Color::Black());
        CanvasSystem::Draw(*renderer);
        return renderer->ReadPixel(x, y);
    };
    // (30, 80) and (130, 80) lie inside the circles and inside their lower-left corner cells.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(at(30, 80), (Pixel{0, 255, 0, 255})) << frame;
        EXPECT_EQ(at(130, 80), (Pixel{255, 0, 0, 255})) << frame;
    }
    EXPECT_GT(renderer->textures().tintedCount(), 0) << "a steady colour gets its copy";

    struct Case {
        Color color;
        Pixel want;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 255, 255}},
        {{1, 1, 0, 1}, {255, 255, 0, 255}},
        {{0, 0, 1, 1}, {0, 0, 255, 255}},  // back to a colour that has a copy
        {{1, 1, 1, 0.5f}, {128, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        b->SetColor(c.color);
        for (int frame = 0; frame < 3; ++frame) {
            const Pixel p = at(130, 80);
            EXPECT_NEAR(p.r, c.want.r, 2) << frame;
            EXPECT_NEAR(p.g, c.want.g, 2) << frame;
            EXPECT_NEAR(p.b, c.want.b, 2) << frame;
            EXPECT_EQ(at(30, 80), (Pixel{0, 255, 0, 255})) << "the other shape keeps its colour";
        }
    }
    // A fade asks a new alpha every frame: each frame shows its own.
    b->SetColor({1, 1, 1, 1});
    for (int i = 1; i <= 20; ++i) {
        b->SetAlpha(i / 20.0f);
        EXPECT_NEAR(at(130, 80).r, 255 * i / 20, 2) << i;
    }
    // More steady colours than copies kept: the oldest go, the pixels stay right.
    for (int i = 0; i < 100; ++i) {
        b->SetColor({i / 100.0f, 0, 1, 1});
        at(130, 80);
        EXPECT_NEAR(at(130, 80).r, std::lround(i / 100.0f * 255), 2) << i;
    }
    EXPECT_LE(renderer->textures().tintedCount(), 64);
}

// An opaque picture is copied rather than blended; a fade, a tint or clear pixels must still blend, also when
// drawn right after the copy of another picture.
TEST_F(DrawTest, PicturesBlendOnlyWhereTheyHaveToWhetherDrawnAtTheirSizeOrScaled) {
    auto picture = [](const char* id, std::initializer_list<uint8_t> pixel) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), pixel);
        return Sprite::Create(Texture::FromPixels(id, rgba, 4, 4));
    };
    const Sprite solid = picture("solid", {255, 255, 255, 255}), clear = picture("clear", {0, 255, 0, 0});
    struct Case {
        const char* what;
        float side;  // 4: the picture's own size
        Color tint;
        Pixel want;
    };
    const Case cases[] = {
        {"opaque", 4, Color::White(), {255, 255, 255, 255}},
        {"opaque, scaled", 40, Color::White(), {255, 255, 255, 255}},
        {"faded", 40, {1, 1, 1, 0.5f}, {255, 128, 128, 255}},
        {"tinted", 40, {0, 0, 1, 1}, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        GameObject* canvas = MakeCanvas("Pictures");
        Square(canvas, {100, 100}, 60, {1, 0, 0, 1});
        Square(canvas, {100, 100}, c.side, c.tint)->SetSprite(solid);
        // The clear picture comes right after the copy and over it: nothing of it shows.
        Square(canvas, {100, 100}, 60, Color::White())->SetSprite(clear);
        const Pixel p = Draw(100, 100);
        EXPECT_NEAR(p.r, c.want.r, 2) << c.what;
        EXPECT_NEAR(p.g, c.want.g, 2) << c.what;
        EXPECT_NEAR(p.b, c.want.b, 2) << c.what;
        EXPECT_EQ(Draw(100 + static_cast<int>(c.side / 2) + 3, 100), (Pixel{255, 0, 0, 255})) << c.what;
        GameObject::Destroy(canvas);
        Step();
    }
}

// A nine-slice drawn from its kept picture gives exactly the pixels of SDL's cell by cell blits: scaled or at
// its own size, tinted, opaque, cut by the frame's edge, over a background that shows every blend's rounding.
TEST_F(DrawTest, KeptNineSlicePicturesGiveSdlsPixelsToTheBit) {
    std::vector<uint8_t> mixed, solid;
    for (int i = 0; i < 12 * 12; ++i) {
        const uint8_t alpha = i % 5 == 0 ? 0 : i % 3 == 0 ? 255 : static_cast<uint8_t>(i * 37 % 256);
        mixed.insert(mixed.end(), {static_cast<uint8_t>(i * 53), static_cast<uint8_t>(i * 29 + 7),
                                   static_cast<uint8_t>(255 - i * 11), alpha});
        solid.insert(solid.end(), {static_cast<uint8_t>(i * 19), 200, static_cast<uint8_t>(i * 7), 255});
    }
    const Sprite mixedSprite = Sprite::Create(Texture::FromPixels("slice/mixed", mixed, 12, 12));
    const Sprite solidSprite = Sprite::Create(Texture::FromPixels("slice/solid", solid, 12, 12));
    struct Case {
        const char* what;
        const Sprite* sprite;
        Vector2 centre, size;
        Color tint;
        float border, scale;  // border in sprite pixels, canvas units per sprite pixel
        bool sharp = false;   // scaled nearest-texel: SDL blends those with sums of its own
    };
    const Case cases[] = {
        {"scaled", &mixedSprite, {100, 100}, {97, 61}, Color::White(), 4, 1},
        {"borders scaled too", &mixedSprite, {100, 100}, {150, 90}, Color::White(), 4, 2.5f},
        {"own size", &mixedSprite, {100, 100}, {12, 12}, Color::White(), 4, 1},
        {"tinted", &mixedSprite, {90, 110}, {120, 70}, {0.4f, 0.9f, 0.7f, 0.8f}, 3, 1.5f},
        {"opaque", &solidSprite, {100, 100}, {77, 133}, Color::White(), 5, 1},
        {"cut by the edge", &mixedSprite, {10, 190}, {90, 60}, Color::White(), 4, 1.7f},
        {"borders wider than it", &mixedSprite, {100, 100}, {9, 7}, Color::White(), 5, 3},
        {"sharp, scaled", &mixedSprite, {100, 100}, {97, 61}, Color::White(), 4, 1.5f, true},
        {"sharp, cut by the edge", &mixedSprite, {195, 10}, {90, 60}, Color::White(), 4, 1.7f, true},
        // No sprite: a pill, flat inside, its shrunk corners scaled.
        {"pill", nullptr, {100, 100}, {131, 37}, {0.9f, 0.3f, 0.5f, 1}, 0, 1},
        {"pill, faded", nullptr, {100, 100}, {57, 23}, {1, 1, 1, 0.6f}, 0, 1},
    };
    auto frame = [&](bool kept) {
        const bool before = UIPainter::SetSlicedPictures(kept);
        std::vector<uint8_t> out;
        for (int i = 0; i < 3; ++i) {  // a tint gets its copy by the second frame, the picture is reused after
            renderer->Clear({0.35f, 0.62f, 0.81f, 1});
            CanvasSystem::Draw(*renderer);
        }
        EXPECT_TRUE(renderer->ReadPixels(out));
        UIPainter::SetSlicedPictures(before);
        return out;
    };
    for (const Case& c : cases) {
        GameObject* canvas = MakeCanvas("Slices");
        RectTransform* r = MakeRect(canvas, "Slice", {0, 0}, {0, 0}, c.centre, c.size);
        auto* img = r->gameObject().AddComponent<Image>();
        img->SetColor(c.tint);
        if (c.sprite) {
            img->SetSprite(*c.sprite);
            img->type = Image::Type::Sliced;
            img->sliceBorder = {c.border, c.border, c.border, c.border};
            img->slicePixelScale = c.scale;
            SDL_SetTextureScaleMode(renderer->textures().Get(*c.sprite->texture).texture,
                                    c.sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        } else {
            img->shape = Image::Shape::Pill;
        }
        const std::vector<uint8_t> sdl = frame(false), kept = frame(true);
        ASSERT_EQ(sdl.size(), kept.size()) << c.what;
        long differ = 0;
        for (std::size_t i = 0; i < sdl.size(); ++i)
            differ += sdl[i] != kept[i];
        EXPECT_EQ(differ, 0) << c.what;
        EXPECT_GT(UIPainter::SlicedPicturePixels(), 0u) << c.what;
        GameObject::Destroy(canvas);
        Step();
    }
    // The pictures go with the cache.
    UIPainter::ClearCache();
    EXPECT_EQ(UIPainter::SlicedPicturePixels(), 0u);
}

TEST_F(DrawTest, TextRendersOnceUntilItsTextSizeOrColourChanges) {
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect(canvas, "Label", {0, 0}, {1, 1}, {}, {});
    auto* t = r->gameObject().AddComponent<Text>();
    t->SetText("Hello <b>there</b>");
    for (int i = 0; i < 3; ++i)
        Draw(0, 0);
    EXPECT_EQ(t->renderCount(), 1);
    t->SetAlpha(0.5f);  // fading only changes the drawn alpha
    r->SetAnchoredPosition({3, 4});
    Draw(0, 0);
    EXPECT_EQ(t->renderCount(), 1);
    t->SetText("Bye");
    Draw(0, 0);
    EXPECT_EQ(t->renderCount(), 2);
    t->SetColor({1, 0, 0, 0.5f});
    Draw(0, 0);
    EXPECT_EQ(t->renderCount(), 3);
    t->SetFontSize(20);
    Draw(0, 0);
    EXPECT_EQ(t->renderCount(), 4);
    EXPECT_GT(t->preferredWidth(), 0);
    EXPECT_GT(t->preferredHeight(), 0);
}

TEST_F(DrawTest, WrappedTextIsTallerAndKeepsToItsWidth) {
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect(canvas, "Label", {0, 0}, {0, 0}, {100, 100}, {1000, 100});
    auto* t = r->gameObject().AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText("one two three four five six seven eight");
    CanvasSystem::UpdateLayout();
    const float oneLine = t->preferredHeight();
    const float wide = t->preferredWidth();
    r->SetSizeDelta({wide / 3, 100});
    CanvasSystem::UpdateLayout();
    EXPECT_GE(t->preferredHeight(), oneLine * 3);
    for (const auto& line : t->LayoutText(20, wide / 3).lines)
        EXPECT_LE(line.width, wide / 3 + 0.5f);
    t->SetWrap(false);
    EXPECT_FLOAT_EQ(t->preferredHeight(), oneLine);
}

}  // namespace UiTesting
