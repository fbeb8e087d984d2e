// What the canvases put on the screen: colours, groups, sort order, and the text texture cache.
#include "UiFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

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

TEST_F(DrawTest, RoundedShapesLeaveTheirCornersClear) {
    GameObject* canvas = MakeCanvas();
    Image* pill = Square(canvas, {100, 100}, 100, {0, 1, 0, 1});
    pill->shape = Image::Shape::Circle;
    EXPECT_EQ(Draw(100, 100), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(Draw(55, 55), (Pixel{0, 0, 0, 255})) << "outside the circle, inside its square";
    EXPECT_EQ(Draw(100, 145), (Pixel{0, 255, 0, 255}));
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
