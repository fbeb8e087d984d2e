// Hit testing and pointer routing: presses on the UI never reach the board, groups switch input off, the
// top-most graphic wins, drags belong to scroll views.
#include <optional>

#include "UiFixture.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace UiTesting {

using EventSystemTest = UiFixture;

// The listener keeps a pointer to this counter, so a Counter must stay in place for as long as the
// watched button can still be clicked.
struct Counter {
    int clicks = 0;
    void Watch(Button* b) {
        b->onClick.AddListener([this] { ++clicks; });
    }
};

// Tap only injects the input; its effects are read after the next frame. The consumed flag belongs
// to that one frame, so it has to be checked before another frame runs.
TEST_F(EventSystemTest, APressOnAButtonIsTakenByTheUiAndClicks) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton(canvas, "B", {540, 960}, {300, 120});
    Counter n;
    n.Watch(b);
    Frames(1);
    Tap({540, 960});
    Frames(1);
    EXPECT_EQ(n.clicks, 1);
    EXPECT_TRUE(EventSystem::pressConsumedThisFrame());
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    Frames(1);
    EXPECT_FALSE(EventSystem::pressConsumedThisFrame()) << "only the frame of the press";

    // Beside the button the press belongs to the board.
    Tap({100, 100});
    Frames(1);
    EXPECT_EQ(n.clicks, 1);
    EXPECT_FALSE(EventSystem::pressConsumedThisFrame());
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// The press gets a frame of its own while the pointer is over the button. The release comes at y
// 1500, far above the button, which reaches from 900 to 1020.
TEST_F(EventSystemTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
    GameObject* canvas = MakeCanvas();
    Counter n;
    n.Watch(MakeButton(canvas, "B", {540, 960}, {300, 120}));
    Frames(1);
    Input::InjectPointerDown({540, 960});
    Frames(1);
    Input::InjectPointerMove({545, 1500});
    Input::InjectPointerUp({545, 1500});
    Frames(1);
    EXPECT_EQ(n.clicks, 0);
}

TEST_F(EventSystemTest, GroupsAndRaycastersDecideWhoTakesInput) {
    struct Case {
        const char* what;
        bool interactable, blocks, raycaster, buttonOn;
        bool clicks, consumed;
    };
    // The last two columns differ on purpose. A group or button that is not interactable still
    // stops the press, giving consumed without a click, while a group that does not block, or a
    // raycaster switched off, leaves the press to whatever lies behind.
    const Case cases[] = {
        {"all on", true, true, true, true, true, true},
        {"group not interactable: taken, no click", false, true, true, true, false, true},
        {"group lets presses through", true, false, true, true, false, false},
        {"page raycaster off", true, true, false, true, false, false},
        {"button switched off: still taken", true, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        GameObject* canvas = MakeCanvas(c.what);
        GameObject* pageObject = &MakeRect(canvas, "Page", {0, 0}, {1, 1}, {}, {})->gameObject();
        // The page has a canvas and raycaster of its own below the root canvas, so switching that
        // raycaster off must be enough to take the button out of hit testing.
        pageObject->AddComponent<Canvas>();
        auto* raycaster = pageObject->AddComponent<GraphicRaycaster>();
        raycaster->SetEnabled(c.raycaster);
        auto* group = pageObject->AddComponent<CanvasGroup>();
        group->SetInteractable(c.interactable);
        group->SetBlocksRaycasts(c.blocks);
        Button* b = MakeButton(pageObject, "B", {540, 960}, {300, 120});
        b->SetInteractable(c.buttonOn);
        Counter n;
        n.Watch(b);
        Frames(1);
        Tap({540, 960});
        Frames(1);
        EXPECT_EQ(n.clicks == 1, c.clicks) << c.what;
        EXPECT_EQ(EventSystem::pressConsumedThisFrame(), c.consumed) << c.what;
        // The canvas goes before the next case puts a button on the same spot, and while n, which
        // its listener points to, still exists.
        GameObject::Destroy(canvas);
        Frames(1);
    }
}

TEST_F(EventSystemTest, TopMostWinsByCanvasOrderThenDrawOrder) {
    GameObject* low = MakeCanvas("Low", 10);
    GameObject* high = MakeCanvas("High", 20);
    Counter lowN, highN, laterN;
    lowN.Watch(MakeButton(low, "L", {540, 960}, {300, 300}));
    highN.Watch(MakeButton(high, "H", {540, 960}, {100, 100}));
    // Same canvas: the later sibling is drawn on top.
    laterN.Watch(MakeButton(low, "L2", {300, 300}, {100, 100}));
    // L3 is added after L2 and covers it exactly, so the tap at (300, 300) has to count in
    // earlierN.
    Counter earlierN;
    earlierN.Watch(MakeButton(low, "L3", {300, 300}, {100, 100}));
    Frames(1);
    Tap({540, 960});
    Frames(1);
    EXPECT_EQ(highN.clicks, 1);
    EXPECT_EQ(lowN.clicks, 0);
    Tap({600, 1060});  // inside the big low button only
    Frames(1);
    EXPECT_EQ(lowN.clicks, 1);
    Tap({300, 300});
    Frames(1);
    EXPECT_EQ(earlierN.clicks, 1);
    EXPECT_EQ(laterN.clicks, 0);

    // Raising the low canvas above the high one turns the result round.
    low->GetComponent<Canvas>()->SetSortingOrder(30);
    // Order 30 now beats High's 20, so the tap that went to H before lands on L. It is L's second
    // click, after the one at (600, 1060).
    Tap({540, 960});
    Frames(1);
    EXPECT_EQ(lowN.clicks, 2);
    EXPECT_EQ(highN.clicks, 1);
}

TEST_F(EventSystemTest, NestedCanvasWithItsOwnSortingIsHitAboveLaterSiblings) {
    GameObject* root = MakeCanvas("Root");
    GameObject* overlay = &MakeRect(root, "Overlay", {0, 0}, {1, 1}, {}, {})->gameObject();
    auto* c = overlay->AddComponent<Canvas>();
    // With its sorting overridden the nested canvas competes with its own order of 999. By sibling
    // order alone the button added later to the root would cover it.
    c->SetOverrideSorting(true);
    c->SetSortingOrder(999);
    overlay->AddComponent<GraphicRaycaster>();
    Counter over, under;
    over.Watch(MakeButton(overlay, "Over", {540, 960}, {200, 200}));
    under.Watch(MakeButton(root, "Under, added later", {540, 960}, {200, 200}));
    Frames(1);
    Tap({540, 960});
    Frames(1);
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(under.clicks, 0);
    // A disabled canvas hides its tree from the pointer.
    c->SetEnabled(false);
    // Nothing has moved since the first tap; only the disabled canvas lets this one through to the
    // button below.
    Tap({540, 960});
    Frames(1);
    EXPECT_EQ(under.clicks, 1);
}

TEST_F(EventSystemTest, MaskClipsHitsAndTriggersReportEveryKind) {
    GameObject* canvas = MakeCanvas();
    // The view spans y 760 to 1160. The item's centre is 250 above the view's, at 1210, so it
    // spans 1110 to 1310 and only the strip from 1110 to 1160 can be hit. The view has no graphic
    // of its own, so a tap outside that strip is not consumed.
    RectTransform* view = MakeRect(canvas, "View", {0, 0}, {0, 0}, {540, 960}, {400, 400});
    view->gameObject().AddComponent<RectMask2D>();
    // Mostly outside the view: only the inside part can be hit.
    RectTransform* item =
        MakeRect(&view->gameObject(), "Item", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {200, 200});
    item->gameObject().AddComponent<Image>();
    std::vector<EventTriggerType> seen;
    auto* trigger = item->gameObject().AddComponent<EventTrigger>();
    // The kind is captured by value because k changes with each turn of the loop, while seen is
    // shared so that the order of arrival can be compared too.
    for (auto k :
         {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick})
        trigger->Add(k, [&seen, k](PointerEventData&) { seen.push_back(k); });
    Frames(1);
    Tap({540, 1250});  // above the view's top edge (1160)
    Frames(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(EventSystem::pressConsumedThisFrame());
    Tap({540, 1130});
    Frames(1);
    EXPECT_EQ(seen, (std::vector<EventTriggerType>{EventTriggerType::PointerDown, EventTriggerType::PointerUp,
                                                   EventTriggerType::PointerClick}));
}

// Builds a vertical list in a masked view 1000 tall, spanning y 460 to 1460. All rows add to the
// same click counter, so a test sees any row's click, whichever row the pointer meets.
class ScrollTest : public UiFixture {
protected:
    void Build(int rows) {
        GameObject* canvas = MakeCanvas();
        view = MakeRect(canvas, "View", {0, 0}, {0, 0}, {540, 960}, {600, 1000});
        view->gameObject().AddComponent<Image>();
        view->gameObject().AddComponent<RectMask2D>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        // Anchored and pivoted at the view's top edge: an anchored y of 0 shows the start of the
        // list, and a larger y moves the content up to show later rows.
        content = MakeRect(&view->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        auto* v = content->gameObject().AddComponent<VerticalLayoutGroup>();
        v->SetChildForceExpand(true, false);
        // The content starts with no height of its own; the fitter takes it from the rows'
        // preferred heights, so 10 rows of 200 give 2000. Without it there would be no range to
        // scroll.
        content->gameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        scroll->content = content;
        for (int i = 0; i < rows; ++i) {
            RectTransform* row = MakeRect(&content->gameObject(), "Row", {}, {}, {}, {});
            row->gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(200);
            row->gameObject().AddComponent<Image>();
            auto* b = row->gameObject().AddComponent<Button>();
            b->onClick.AddListener([this] { ++clicks; });
        }
        // One frame lays out the rows and sizes the content before a test drags it.
        Frames(1);
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DraggingScrollsGlidesAndDoesNotClick) {
    Build(10);  // 2000 tall in a 1000 view
    // The pointer moves up by 300 and the content must follow for more than 250 of that. Velocity
    // has to be left over at release, since the glide checked next comes from it.
    Drag({540, 700}, {540, 1000}, 6);
    EXPECT_EQ(clicks, 0) << "a drag is not a click";
    const float afterDrag = content->anchoredPosition().y;
    EXPECT_GT(afterDrag, 250);
    EXPECT_GT(scroll->velocity().y, 0);
    Frames(30);
    EXPECT_GT(content->anchoredPosition().y, afterDrag) << "inertia carries it on";
    Frames(300);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    // The furthest scroll is content minus view, 2000 - 1000 = 1000, with half a unit of
    // tolerance.
    EXPECT_LE(content->anchoredPosition().y, 1000.5f) << "and it stays inside the content";
}

TEST_F(ScrollTest, OverDraggedContentSpringsBack) {
    Build(10);
    // The list is already at its start, so dragging down by 300 makes y negative. It must end
    // between -300 and 0, then return to 0 once released.
    Drag({540, 1000}, {540, 700}, 6);  // pulls the top of the list down into the view
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -300) << "rubber band: less than the pointer moved";
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollTest, ShortContentStaysAtTheTopAndATapStillClicks) {
    // Two rows make 400 in a view of 1000, so there is nothing to scroll. The first row spans y
    // 1260 to 1460, and both the drag and the tap begin on it at 1300. The final count of one
    // therefore also shows that the drag did not click.
    Build(2);
    Drag({540, 1300}, {540, 1000}, 4);
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    Tap({540, 1300});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace UiTesting

namespace UiTesting {

// Apps made one after another in the same storage share an address: each one must still route the pointer.
TEST(EventSystemAttach, ANewAppAtADestroyedOnesAddressIsAttachedToo) {
    // The optional holds the App inside itself, so emplacing again after a reset builds the second
    // one at the same address. firstAddress is only compared, not followed, as its App is gone by
    // the second run.
    std::optional<App> app;
    const App* firstAddress = nullptr;
    for (int run = 0; run < 2; ++run) {
        Tallowick::GameServices::Reset();
        Screen::SetSize(1080, 1920);
        app.emplace();
        if (run == 0) firstAddress = &*app;
        // Without equal addresses the second run would prove nothing, so the test stops here if
        // they differ.
        ASSERT_EQ(&*app, firstAddress);
        // If attachment were judged by address alone, the second App would pass for one already
        // attached and its tap would give no click.
        EventSystem::AttachTo(*app);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        RectTransform* r =
            RectTransform::Create(canvas, "B", {0, 0}, {0, 0}, {540, 960}, {300, 120}, {0.5f, 0.5f});
        r->gameObject().AddComponent<Image>();
        int clicks = 0;
        r->gameObject().AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
        app->Step(DT);
        Input::InjectTap({540, 960});
        app->Step(DT);
        EXPECT_EQ(clicks, 1) << "run " << run;
        // The App goes before clicks leaves scope, because the button's listener refers to that
        // local.
        app.reset();
    }
    Tallowick::GameServices::Teardown();
}

}  // namespace UiTesting
