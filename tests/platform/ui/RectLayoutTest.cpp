// Rectangles from anchors and pivots, the resolution scaler, layout groups and size fitters.
#include <functional>

#include "UiFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

namespace UiTesting {

using LayoutTest = UiFixture;

// Each row gives the anchors, pivot, offset and size of one rectangle and the pixels it must cover
// on the 1080 x 1920 screen. The rectangle spans its anchors plus `size`, and `pos` places its
// pivot relative to the anchors. With stretched anchors `size` is a difference: 1080 - 100 leaves
// a width of 980. For the top edge the pivot sits at 1920 - 600 = 1320, so a height of 185 puts
// the bottom at 1135.
TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleOnScreen) {
    struct Case {
        const char* what;
        Vector2 amin, amax, pivot, pos, size;
        Rect screen;  // bottom-left and size in pixels
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
        {"top edge, pivot on top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -600}, {0, 185}, {0, 1135, 1080, 185}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}},
        {"pivot right, offset left",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-40, 0},
         {300, 100},
         {740, 910, 300, 100}},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        RectTransform* r = MakeRect(canvas, c.what, c.amin, c.amax, c.pos, c.size, c.pivot);
        CanvasSystem::UpdateLayout();
        EXPECT_TRUE(RectNear(r->ScreenBounds(), c.screen)) << c.what;
        // Destroying and flushing here keeps the canvas down to one rectangle at a time, so no row
        // is measured beside leftovers of the one before.
        GameObject::Destroy(&r->gameObject());
        app.FlushDestroyed();
    }
}

// With match 0 the scale is the width ratio, so 720 / 1080 on a narrow screen; with match 1 it is
// the height ratio, 1920 / 1920 = 1. In between, the logarithms of the two ratios are blended:
// ratios 2 and 1 at 0.5 give 2^0.5, about 1.414. A plain average would give 1.5 and fail the 1e-4
// tolerance.
TEST_F(LayoutTest, ScalerMatchesWidthHeightOrABlendInLogSpace) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1},
        {540, 960, 0, 0.5f},
        {720, 1920, 0, 720 / 1080.0f},
        {720, 1920, 1, 1},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},  // 2x wide, 1x tall: half way is sqrt(2)
    };
    GameObject* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Anchored to the canvas corners with no insets, so its size in units is the screen size
    // divided by the scale: at 540 x 960 and scale 0.5 it is 1080 x 1920 units, which must come
    // back as 540 x 960 pixels.
    RectTransform* full = MakeRect(canvas, "Full", {0, 0}, {1, 1}, {}, {});
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        scaler->SetMatchWidthOrHeight(c.match);
        CanvasSystem::UpdateLayout();
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // Whatever the scale, a stretched child covers the screen exactly.
        EXPECT_TRUE(RectNear(full->ScreenBounds(), {0, 0, float(c.w), float(c.h)}, 0.05f));
    }
}

// The two scales multiply: 100 units x 0.5 x 0.5 = 25 pixels. The pivot is the bottom-left corner,
// so that corner must stay at (100, 100) while the other edges move in.
TEST_F(LayoutTest, ScaleAndPressScaleShrinkAboutThePivot) {
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect(canvas, "R", {0, 0}, {0, 0}, {100, 100}, {100, 100}, {0, 0});
    r->transform().SetLocalScale({0.5f, 0.5f, 1});
    r->SetPressScale(0.5f);
    CanvasSystem::UpdateLayout();
    EXPECT_TRUE(RectNear(r->ScreenBounds(), {100, 100, 25, 25}));
}

// One row of the layout group table. `expected` needs an entry for each entry of `preferred`,
// because the test indexes both by child number.
struct GroupCase {
    const char* what;
    bool vertical;
    // In the order left, right, top, bottom: the lower-right column uses {0, 10, 0, 10} to keep 10
    // units clear at the right and at the bottom.
    LayoutGroup::Padding padding;
    float spacing;
    TextAnchor alignment;
    // Each flag is applied to both axes at once.
    bool control, expand;
    std::vector<float> preferred;  // along the axis, one per child
    std::vector<Rect> expected;    // child bounds in the 400 x 300 parent, from its bottom-left
};

class LayoutGroupTable : public UiFixture, public ::testing::WithParamInterface<GroupCase> {};

// Builds a 400 x 300 parent in the bottom-left corner of an unscaled canvas, so screen pixels and
// parent coordinates are the same numbers and `expected` can be compared directly with
// ScreenBounds.
TEST_P(LayoutGroupTable, PlacesChildren) {
    const GroupCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Group", {0, 0}, {0, 0}, {0, 0}, {400, 300}, {0, 0});
    // A pointer to the shared base lets the same setters configure a row or a column.
    HorizontalOrVerticalLayoutGroup* g = nullptr;
    if (c.vertical)
        g = parent->gameObject().AddComponent<VerticalLayoutGroup>();
    else
        g = parent->gameObject().AddComponent<HorizontalLayoutGroup>();
    g->SetPadding(c.padding);
    g->SetSpacing(c.spacing);
    g->SetChildAlignment(c.alignment);
    g->SetChildControl(c.control, c.control);
    g->SetChildForceExpand(c.expand, c.expand);
    std::vector<RectTransform*> kids;
    for (float p : c.preferred) {
        // Children start as p x p squares at the parent's corner, with p also as preferred width
        // and height. When the group controls sizes it works from the preferred values; when it
        // doesn't, the p x p given here is what must survive. Either way the positions have to
        // come from the group.
        RectTransform* k = MakeRect(&parent->gameObject(), "Child", {0, 0}, {0, 0}, {}, {p, p});
        auto* e = k->gameObject().AddComponent<LayoutElement>();
        e->SetPreferredWidth(p);
        e->SetPreferredHeight(p);
        kids.push_back(k);
    }
    CanvasSystem::UpdateLayout();
    for (std::size_t i = 0; i < kids.size(); ++i)
        EXPECT_TRUE(RectNear(kids[i]->ScreenBounds(), c.expected[i])) << i;
}

// Expected values count y upwards from the parent's bottom, while a column fills from the top.
// Centred row: 50 + 10 + 50 = 110 units, so it starts at (400 - 110) / 2 = 145 and sits at y =
// (300 - 50) / 2 = 125. Lower-right column: the last child rests on the padding at y = 10, the
// first on top of it at 10 + 60 = 70, and its x is 400 - 10 - 40 = 350. Squeezed column: 600
// wanted and 300 there, so both heights halve to 100 and 200.
INSTANTIATE_TEST_SUITE_P(
    Groups, LayoutGroupTable,
    ::testing::Values(
        // Rows: children sized to preferred, left-aligned, from the top.
        GroupCase{"row upper-left",
                  false,
                  {10, 10, 20, 20},
                  5,
                  TextAnchor::UpperLeft,
                  true,
                  false,
                  {50, 100},
                  {{10, 230, 50, 50}, {65, 180, 100, 100}}},
        // Spare room goes to the children when expanding: the cross axis fills, the main axis shares.
        GroupCase{"row expanded",
                  false,
                  {0, 0, 0, 0},
                  0,
                  TextAnchor::UpperLeft,
                  true,
                  true,
                  {100, 100},
                  {{0, 0, 200, 300}, {200, 0, 200, 300}}},
        GroupCase{"row centred",
                  false,
                  {0, 0, 0, 0},
                  10,
                  TextAnchor::MiddleCenter,
                  true,
                  false,
                  {50, 50},
                  {{145, 125, 50, 50}, {205, 125, 50, 50}}},
        GroupCase{"column lower-right",
                  true,
                  {0, 10, 0, 10},
                  0,
                  TextAnchor::LowerRight,
                  true,
                  false,
                  {40, 60},
                  {{350, 70, 40, 40}, {330, 10, 60, 60}}},
        // Not controlling sizes: children keep their own and are only placed.
        GroupCase{"column, sizes kept",
                  true,
                  {0, 0, 0, 0},
                  20,
                  TextAnchor::UpperCenter,
                  false,
                  false,
                  {30, 50},
                  {{185, 270, 30, 30}, {175, 200, 50, 50}}},
        // Too little room: preferred sizes shrink towards the minimum (0) together.
        GroupCase{"column squeezed",
                  true,
                  {0, 0, 0, 0},
                  0,
                  TextAnchor::UpperLeft,
                  true,
                  false,
                  {200, 400},
                  {{0, 200, 200, 100}, {0, 0, 400, 200}}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
        // must be unique within the suite. "row upper-left" becomes "row_upper_left", so two rows
        // differing only in punctuation would collide.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LayoutTest, FitterSizesToContentAndIgnoredChildrenKeepTheirPlace) {
    GameObject* canvas = MakeCanvas();
    // Stretched across the top of the canvas with its pivot on the top edge and no height of its
    // own: the width comes from the anchors, the height from the fitter, and the list grows
    // downwards.
    RectTransform* list = MakeRect(canvas, "List", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
    v->SetPadding({0, 0, 10, 10});
    v->SetSpacing(5);
    v->SetChildForceExpand(true, false);
    list->gameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    // The rows have zero size themselves, so the 100 units each adds come from its LayoutElement
    // alone.
    for (int i = 0; i < 3; ++i)
        MakeRect(&list->gameObject(), "Row", {}, {}, {}, {})
            ->gameObject()
            .AddComponent<LayoutElement>()
            ->SetPreferredHeight(100);
    // The badge ignores the layout, so it adds neither height nor spacing to the list and keeps
    // its own offset. It hangs from the list's bottom-left corner, which the fitter moves to 1920
    // - 330 = 1590, so its bottom lands at 1599.
    RectTransform* badge = MakeRect(&list->gameObject(), "Badge", {0, 0}, {0, 0}, {7, 9}, {11, 13}, {0, 0});
    badge->gameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    CanvasSystem::UpdateLayout();
    EXPECT_FLOAT_EQ(list->rect().height, 10 + 3 * 100 + 2 * 5 + 10);
    EXPECT_FLOAT_EQ(list->rect().width, 1080);
    EXPECT_TRUE(RectNear(badge->ScreenBounds(), {7, 1920 - 330 + 9, 11, 13}));

    // An inactive row leaves the layout; the fitter follows.
    list->transform().GetChild(0)->gameObject().SetActive(false);
    CanvasSystem::UpdateLayout();
    // The hidden row takes one gap with it as well: two rows need a single spacing of 5, which
    // makes 225.
    EXPECT_FLOAT_EQ(list->rect().height, 10 + 2 * 100 + 5 + 10);
}

// The first update settles the newly built canvas, so the count is taken after it. Further updates
// with nothing changed must leave the count alone, and one size change must add exactly one.
TEST_F(LayoutTest, LayoutRunsOnlyWhenSomethingChanged) {
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect(canvas, "R", {0, 0}, {0, 0}, {0, 0}, {10, 10});
    CanvasSystem::UpdateLayout();
    const int before = CanvasSystem::layoutCount();
    CanvasSystem::UpdateLayout();
    CanvasSystem::UpdateLayout();
    EXPECT_EQ(CanvasSystem::layoutCount(), before);
    r->SetSizeDelta({20, 10});
    CanvasSystem::UpdateLayout();
    EXPECT_EQ(CanvasSystem::layoutCount(), before + 1);
    EXPECT_FLOAT_EQ(r->rect().width, 20);
}

}  // namespace UiTesting

namespace UiTesting {

// What may and may not start a layout: only UI objects, their canvases and the camera a world canvas uses.
TEST_F(LayoutTest, OnlyUiChangesLayOutAgain) {
    // Has no canvas above it, so moving, turning, scaling or reparenting around it must not cost a
    // layout.
    GameObject* board = GameObject::Create("Board piece");
    GameObject* canvas = MakeCanvas();
    RectTransform* a = MakeRect(canvas, "A", {0, 0}, {0, 0}, {0, 0}, {10, 10});
    // A second sibling after A, without which SetAsLastSibling would leave the order as it was.
    MakeRect(canvas, "B", {0, 0}, {0, 0}, {0, 0}, {10, 10});
    GameObject* holder = GameObject::Create("Holder");
    GameObject* world = MakeCanvas("World", 0, false);
    // The world canvas hangs under a plain object, so moving that object changes where the canvas
    // is without touching any UI object directly.
    world->transform().SetParent(&holder->transform(), false);
    world->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    GameObject::Create("Camera")->AddComponent<Camera>()->SetTargetSize(1080, 1920);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool laysOut;
    };
    const Case cases[] = {
        {"a board piece moves", [&] { board->transform().SetPosition({1, 2, 0}); }, false},
        {"a board piece turns and scales",
         [&] {
             board->transform().SetEulerAngles({0, 0, 30});
             board->transform().SetLocalScale({2, 2, 1});
         },
         false},
        {"a board piece is made and reparented",
         [&] { GameObject::Create("Screw", &board->transform())->transform().SetParent(nullptr); }, false},
        {"a UI element scales", [&] { a->transform().SetLocalScale({1.5f, 1.5f, 1}); }, true},
        {"a UI element turns", [&] { a->transform().SetEulerAngles({0, 0, 10}); }, true},
        {"UI siblings change order", [&] { a->transform().SetAsLastSibling(); }, true},
        {"the object holding a world canvas moves", [&] { holder->transform().SetPosition({0, 1, 0}); }, true},
    };
    // The rows share one scene and their changes add up. Updating before reading the count absorbs
    // the setup and whatever the previous row left pending, so the difference belongs to this
    // row's action alone.
    for (const Case& c : cases) {
        CanvasSystem::UpdateLayout();
        const int before = CanvasSystem::layoutCount();
        c.act();
        CanvasSystem::UpdateLayout();
        // The difference must be exactly 1, so an action that set off a second pass would fail
        // too.
        EXPECT_EQ(CanvasSystem::layoutCount() - before, c.laysOut ? 1 : 0) << c.what;
    }
}

// A UI element lifted onto another canvas, with its world pose kept, stays where it was on screen; with
// its local values kept, or moved within one canvas, it keeps its layout values.
TEST_F(LayoutTest, ReparentingOntoAnotherCanvasKeepsTheScreenRectangle) {
    GameObject* from = MakeCanvas("From");
    RectTransform* area = MakeRect(from, "Area", {0, 0}, {1, 1}, {0, -50}, {-100, -300});
    GameObject* to = MakeCanvas("To", 5);
    auto* scaler = to->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Width and height ratios are both 2 on the 1080 x 1920 screen, so the scale is 2 whatever the
    // match setting.
    scaler->referenceResolution = {540, 960};  // two pixels per unit
    RectTransform* panel = MakeRect(to, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {400, 600});
    struct Case {
        const char* what;
        Vector2 amin, amax, pivot;
        Transform* target;
        bool worldPositionStays;
        // When false, the anchored position and size must be unchanged instead, and the place on
        // screen is free to change.
        bool keepsScreen;
    };
    const Case cases[] = {
        {"point anchors onto a scaled canvas", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, &to->transform(), true, true},
        {"stretched onto a child of a scaled canvas", {0.1f, 0.2f}, {0.6f, 0.5f}, {0, 1}, &panel->transform(), true,
         true},
        {"local values kept", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, &to->transform(), false, false},
        {"within one canvas", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, &from->transform(), true, false},
    };
    for (const Case& c : cases) {
        RectTransform* r = MakeRect(&area->gameObject(), c.what, c.amin, c.amax, {40, 70}, {120, 80}, c.pivot);
        // The point-anchored rectangle of 120 x 80 units now shows as 60 x 40 pixels. On the
        // canvas with two pixels per unit, the same picture with the scale still 0.5 needs a size
        // of 60 x 40 units, since 60 x 0.5 x 2 = 60.
        r->transform().SetLocalScale({0.5f, 0.5f, 1});
        CanvasSystem::UpdateLayout();
        // Taken before SetParent, as the reference for the rows that keep their place on screen.
        const Rect screen = r->ScreenBounds();
        r->transform().SetParent(c.target, c.worldPositionStays);
        CanvasSystem::UpdateLayout();
        // Holds for each row: the difference between canvas scales has to go into the layout
        // values, not into the local scale.
        EXPECT_EQ(r->transform().localScale(), (Vector3{0.5f, 0.5f, 1})) << c.what;
        if (c.keepsScreen) {
            EXPECT_TRUE(RectNear(r->ScreenBounds(), screen, 0.05f)) << c.what;
        } else {
            // Within one canvas the values stay even though worldPositionStays is true. The area's
            // centre is 50 units below the canvas centre, so the same offset of (40, 70) shows 50
            // pixels higher after the move.
            EXPECT_EQ(r->anchoredPosition(), (Vector2{40, 70})) << c.what;
            EXPECT_EQ(r->sizeDelta(), (Vector2{120, 80})) << c.what;
        }
        GameObject::Destroy(&r->gameObject());
        app.FlushDestroyed();
    }
}

}  // namespace UiTesting
