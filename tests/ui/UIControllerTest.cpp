// The page manager: page states, the pending page-closed callback, the tablet threshold, the temporary
// overlay, the safe area and the scale pop.
#include <gtest/gtest.h>

#include <functional>

#include "../platform/ui/UiFixture.h"
#include "framework/tween/GraphicTweenCases.h"
#include "platform/render/Camera.h"
#include "platform/util/Log.h"
#include "ui/DummyOverlayPanel.h"
#include "ui/FadeOverlayPanel.h"
#include "ui/NotchSaveArea.h"
#include "ui/Overlay.h"
#include "ui/SwapOverlayPanel.h"
#include "ui/UIFadeAnimation.h"
#include "ui/UIController.h"
#include "ui/UIScaleAnimation.h"

namespace UiTesting {

using namespace Tallowick;

// A page that counts its animations; its hide ends at once or when the test says.
class PageA : public UIPage {
public:
    // Counts of calls to the page itself, so a test can tell a played animation from a bare state
    // change: DisablePage closes a page and leaves hides as it was.
    int inits = 0, shows = 0, hides = 0;
    // When true the hide completes inside HidePage. When false the page stays in its closing state
    // until the test calls FinishHide, which opens the gap where the ordering rules matter.
    bool closeAtOnce = true;
    void Init() override { ++inits; }
    void PlayShowAnimation() override {
        ++shows;
        // Reported straight away, with no animation to wait for, so PageOpened has already fired
        // when ShowPage returns.
        UIController::OnPageOpened(this);
    }
    void PlayHideAnimation(TweenCase::Callback onHidden) override {
        ++hides;
        // Stored before the check below, because FinishHide runs whatever is in the field and
        // would otherwise run the completion of an earlier hide.
        hidden = std::move(onHidden);
        if (closeAtOnce) FinishHide();
    }
    // The callback is kept after it runs, so a test can fire the same completion again. Before the
    // first hide it is empty and nothing happens.
    void FinishHide() {
        if (hidden) hidden();
    }
    TweenCase::Callback hidden;
};
// Same behaviour under a different type. As it derives from PageA, it also shows that lookup goes
// by exact type and not by what a page can be cast to.
class PageB : public PageA {};
// Never added to a canvas, so each lookup of it has to fail.
class NotAPage : public UIPage {
    void Init() override {}
    void PlayShowAnimation() override {}
    void PlayHideAnimation(TweenCase::Callback) override {}
};

// Fixture with a 1080x1920 screen and camera. Build puts two pages, and on request a fade panel,
// under one canvas and starts the controller on it; the members keep the parts for the tests to
// inspect.
class UIControllerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Screen::SetSize(1080, 1920);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetTargetSize(1080, 1920);
    }
    // The children come first and the controller last: Init and InitPages work on what is already
    // under the root, so a page or panel added after them would not be picked up by these calls.
    UIController* Build(bool withFadePanel = false) {
        root = MakeCanvas("UI");
        scaler = root->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        a = AddPage<PageA>("Page A");
        b = AddPage<PageB>("Page B");
        if (withFadePanel) {
            GameObject* o = &MakeRect(root, "Fade Overlay", {0, 0}, {1, 1}, {}, {})->gameObject();
            o->AddComponent<Canvas>();
            fade = o->AddComponent<FadeOverlayPanel>();
        }
        auto* ui = root->AddComponent<UIController>();
        ui->Init();
        ui->InitPages();
        return ui;
    }
    // Adds the canvas and the raycaster before the page, since the page exposes both through
    // Canvas() and GraphicRaycaster() and its states switch them on and off. Anchors from 0 to 1
    // stretch it over the root.
    template <class T>
    T* AddPage(const char* name) {
        GameObject* o = &MakeRect(root, name, {0, 0}, {1, 1}, {}, {})->gameObject();
        o->AddComponent<Canvas>();
        o->AddComponent<GraphicRaycaster>();
        return o->AddComponent<T>();
    }
    Camera* camera = nullptr;
    GameObject* root = nullptr;
    CanvasScaler* scaler = nullptr;
    PageA* a = nullptr;
    PageB* b = nullptr;
    FadeOverlayPanel* fade = nullptr;
};

TEST_F(UIControllerTest, PagesStartHiddenAndFollowTheStateTable) {
    Build();
    ASSERT_EQ(UIController::Pages().size(), 2u);
    EXPECT_EQ(UIController::GetPage<PageA>(), a);
    EXPECT_EQ(UIController::GetPage<PageB>(), b) << "looked up by the concrete type";
    EXPECT_EQ(a->inits, 1);
    EXPECT_FALSE(a->IsPageDisplayed());
    EXPECT_FALSE(a->Canvas()->enabled());
    EXPECT_EQ(a->defaultName(), "Page A");

    int opened = 0, closed = 0;
    // The event passes the page's type beside the pointer; comparing it with PageA counts that
    // page only.
    UIController::PageOpened.Add([&](UIPage*, std::type_index t) { opened += t == typeid(PageA); });
    UIController::PageClosed.Add([&](UIPage*, std::type_index t) { closed += t == typeid(PageA); });

    UIController::ShowPage<PageA>();
    EXPECT_TRUE(a->IsPageDisplayed());
    EXPECT_TRUE(a->Canvas()->enabled());
    EXPECT_TRUE(a->GraphicRaycaster()->enabled());
    EXPECT_EQ(opened, 1);

    // Shown again: nothing restarts, nothing fires.
    UIController::ShowPage<PageA>();
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(opened, 1);

    // Closing: canvas on, touch receiver off, still displayed; a show is ignored meanwhile.
    a->closeAtOnce = false;
    // From here until FinishHide the page is closing: its canvas must stay on for the animation
    // while its raycaster is off, so it takes no more touches.
    bool done = false;
    UIController::HidePage<PageA>([&] { done = true; });
    EXPECT_TRUE(a->IsPageDisplayed());
    EXPECT_TRUE(a->Canvas()->enabled());
    EXPECT_FALSE(a->GraphicRaycaster()->enabled());
    UIController::ShowPage<PageA>();
    EXPECT_EQ(a->shows, 1);
    EXPECT_FALSE(done);
    a->FinishHide();
    EXPECT_TRUE(done);
    EXPECT_FALSE(a->IsPageDisplayed());
    EXPECT_FALSE(a->Canvas()->enabled());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UIController::HasPendingPageClosedCallback());
}

// Code that waits for a page to close must go on even if the page was never open, so the callback
// runs inside HidePage and no animation starts.
TEST_F(UIControllerTest, HidingAHiddenPageCallsBackAtOnceAndPlaysNothing) {
    Build();
    int calls = 0;
    UIController::HidePage<PageA>([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a->hides, 0);
    UIController::HidePage<PageA>();  // no callback: fine
}

TEST_F(UIControllerTest, DisableRunsThePendingCallbackWithoutAnAnimation) {
    Build();
    UIController::ShowPage<PageA>();
    UIController::ShowPage<PageB>();
    // Holds page A in its closing state, so its callback is still waiting when page B is disabled.
    a->closeAtOnce = false;
    int closedA = 0, cb = 0;
    UIController::PageClosed.Add([&](UIPage* p, std::type_index) { closedA += p == a; });
    UIController::HidePage<PageA>([&] { ++cb; });
    EXPECT_EQ(a->hides, 1);
    UIController::DisablePage<PageB>();  // another page closing runs the one pending callback
    EXPECT_EQ(cb, 1);
    EXPECT_EQ(b->hides, 0);
    EXPECT_FALSE(b->IsPageDisplayed());
    // Page A still counts as displayed, because its hide never completed. Disabling it ends that
    // state and fires PageClosed once, but the callback already ran when B closed.
    UIController::DisablePage<PageA>();
    EXPECT_EQ(closedA, 1);
    EXPECT_EQ(cb, 1) << "the slot was emptied when it ran";
    UIController::DisablePage<PageA>();  // hidden already: nothing
    EXPECT_EQ(closedA, 1);
}

// One callback slot serves all pages. Hiding A stores 'a', hiding B overwrites it with 'b'; A's
// close then runs 'b' and empties the slot, so B's close finds nothing. The result is a single
// 'b', and 'a' is lost.
TEST_F(UIControllerTest, ASecondHideReplacesTheFirstCallback) {
    Build();
    UIController::ShowPage<PageA>();
    UIController::ShowPage<PageB>();
    a->closeAtOnce = b->closeAtOnce = false;
    std::vector<char> ran;
    UIController::HidePage<PageA>([&] { ran.push_back('a'); });
    UIController::HidePage<PageB>([&] { ran.push_back('b'); });
    a->FinishHide();
    b->FinishHide();
    EXPECT_EQ(ran, std::vector<char>{'b'});
}

// The base reports the close: once, and never for a hide that is no longer the page's latest.
TEST_F(UIControllerTest, TheBaseReportsEachHideOnceAndIgnoresStaleCompletions) {
    Build();
    a->closeAtOnce = false;
    int closed = 0, callbacks = 0;
    UIController::PageClosed.Add([&](UIPage* p, std::type_index) { closed += p == a; });

    UIController::ShowPage<PageA>();
    UIController::HidePage<PageA>([&] { ++callbacks; });
    // Copied, because the next hide overwrites the field and the test needs to fire this exact
    // completion twice.
    TweenCase::Callback first = a->hidden;
    first();
    first();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(a->IsPageDisplayed());

    // Closed another way, shown and hidden again: the old completion must not end the new hide.
    UIController::ShowPage<PageA>();
    UIController::HidePage<PageA>();
    // Completion of the hide that DisablePage cuts short. The close count goes from 1 to 2 through
    // DisablePage, stays at 2 when this one fires late, and reaches 3 only when the newest hide
    // finishes.
    TweenCase::Callback stale = a->hidden;
    UIController::DisablePage<PageA>();
    UIController::ShowPage<PageA>();
    UIController::HidePage<PageA>([&] { ++callbacks; });
    stale();
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(a->IsPageDisplayed());
    a->FinishHide();
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(callbacks, 2);

    // A page that counts as hidden as soon as its hide starts, shown again before the hide ends.
    UIController::ShowPage<PageA>();
    UIController::HidePage<PageA>();
    // Marking the page hidden in mid-hide lets the next ShowPage through, which a closing page
    // would ignore. The completion of the overtaken hide must then neither report a close nor
    // switch off the canvas of the page now on show.
    a->SetPageDisplayed(false);
    UIController::ShowPage<PageA>();
    a->FinishHide();
    EXPECT_EQ(closed, 3);
    EXPECT_TRUE(a->Canvas()->enabled());

    // A page gone before its animation ends.
    UIController::ShowPage<PageA>();
    UIController::HidePage<PageA>();
    // The copy has to outlive the page, since the field is destroyed with it.
    TweenCase::Callback orphan = a->hidden;
    GameObject::Destroy(&a->gameObject());
    // Carries out the pending destruction now, so the completion below runs with its page really
    // gone and must not touch it.
    app.FlushDestroyed();
    orphan();
    EXPECT_EQ(closed, 3);
}

// Whatever waits on a transition or a page's animation goes on when there is nothing to animate.
TEST_F(UIControllerTest, AnimationsWithNothingToMoveCompleteAtOnce) {
    // Nothing here has a target: the swap panel gets no image, and the fade and scale animations
    // are built without an object to work on.
    GameObject* o = &MakeRect(MakeCanvas(), "Swap", {0, 0}, {1, 1}, {}, {})->gameObject();
    o->AddComponent<Canvas>();
    auto* swap = o->AddComponent<SwapOverlayPanel>();
    swap->Init();
    UIFadeAnimation fade;
    UIScaleAnimation scale;
    // The swap panel logs one warning per call when it cannot animate; the two animation helpers
    // stay silent.
    struct Case {
        const char* what;
        std::function<void(TweenCase::Callback)> run;
        bool warns;
    };
    const Case cases[] = {
        {"swap panel shown", [&](TweenCase::Callback cb) { swap->Show(0.3f, std::move(cb)); }, true},
        {"swap panel hidden", [&](TweenCase::Callback cb) { swap->Hide(0.3f, std::move(cb)); }, true},
        {"fade in", [&](TweenCase::Callback cb) { fade.Show(0.3f, 0, false, std::move(cb)); }, false},
        {"fade out", [&](TweenCase::Callback cb) { fade.Hide(0.3f, 0, false, std::move(cb)); }, false},
        {"scale in", [&](TweenCase::Callback cb) { scale.Show(1.1f, 0.3f, 0, false, std::move(cb)); }, false},
        {"scale out", [&](TweenCase::Callback cb) { scale.Hide(1.1f, 0.3f, 0, false, std::move(cb)); }, false},
    };
    for (const Case& c : cases) {
        // A new capture per case, so each warning count covers that case alone.
        Platform::LogCapture log;
        int done = 0;
        // No frames are run before the check, so the callback has to come from inside the call,
        // and exactly once.
        c.run([&] { ++done; });
        EXPECT_EQ(done, 1) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0) << c.what;
    }
}

// The hide is started from within the show's callback. With nothing to animate, the whole chain of
// show, callback, hide and callback must unwind inside the one Overlay::Show call, leaving the
// canvas off.
TEST_F(UIControllerTest, ATransitionOverAnImagelessSwapPanelRunsThrough) {
    root = MakeCanvas("UI");
    GameObject* o = &MakeRect(root, "Swap", {0, 0}, {1, 1}, {}, {})->gameObject();
    auto* canvas = o->AddComponent<Canvas>();
    auto* swap = o->AddComponent<SwapOverlayPanel>();
    swap->loadingObject = &MakeRect(o, "Loading", {0, 0}, {1, 1}, {}, {})->gameObject();
    root->AddComponent<UIController>()->Init();
    ASSERT_EQ(Overlay::overlayPanel(), swap);
    Platform::LogCapture log;
    bool shown = false, hidden = false;
    Overlay::Show(
        0.3f,
        [&] {
            shown = true;
            Overlay::Hide(0.3f, [&] { hidden = true; });
        },
        true);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FALSE(swap->loadingObject->activeSelf()) << "the loading animation ends with the transition";
}

TEST_F(UIControllerTest, UnknownPageTypeIsLoggedAndIgnored) {
    Build();
    Platform::LogCapture log;
    // This call and the GetPage below each look the type up and fail, which gives the two log
    // lines.
    UIController::ShowPage<NotAPage>();
    EXPECT_EQ(UIController::GetPage<NotAPage>(), nullptr);
    ASSERT_EQ(log.lines().size(), 2u) << "one line per failed lookup";
    EXPECT_NE(log.lines()[0].text.find("NotAPage isn't registered."), std::string::npos)
        << log.lines()[0].text;
}

TEST_F(UIControllerTest, TabletThresholdIsStrictlyWiderThanNineBySixteen) {
    struct Case {
        int w, h;
        bool tablet;
    };
    // 9:16 is 0.5625, and both 1080x1920 and 720x1280 hit it exactly, so they are no tablets.
    // 1081x1920 is about 0.563 and is one: a single pixel decides. 1536x2048 is 0.75, while
    // 1079x1920 falls below.
    for (const Case& c : {Case{1080, 1920, false}, Case{720, 1280, false}, Case{1081, 1920, true},
                          Case{1536, 2048, true}, Case{1079, 1920, false}}) {
        // Only the camera's size changes, not the screen's, and it does so before Build, so that
        // the new controller starts with it.
        camera->SetTargetSize(c.w, c.h);
        // The controller's state is static and outlives its object, so it is cleared before the
        // old canvas goes. In the first round there is no root yet; later the extra frame lets the
        // destruction finish.
        UIController::Reset();
        if (root) GameObject::Destroy(root);
        Frames(1);
        Build();
        EXPECT_EQ(UIController::IsTablet(), c.tablet) << c.w << "x" << c.h;
        // 1 matches height and 0 matches width, so a wider screen scales by its height.
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.tablet ? 1.0f : 0.0f);
    }
}

TEST_F(UIControllerTest, WithoutAPanelATemporaryOverlayFadesToBlack) {
    Build();
    GameObject* temp = root->FindChild(Overlay::TEMP_OVERLAY_NAME);
    ASSERT_NE(temp, nullptr);
    auto* canvas = temp->GetComponent<Canvas>();
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 999);
    EXPECT_EQ(temp->layer(), Overlay::UI_LAYER);
    EXPECT_FALSE(canvas->enabled()) << "off until shown";
    auto* dummy = dynamic_cast<DummyOverlayPanel*>(Overlay::overlayPanel());
    ASSERT_NE(dummy, nullptr);
    // Black but fully transparent, so fading in only has to move the alpha.
    EXPECT_EQ(dummy->image()->color(), (Color{0, 0, 0, 0}));

    bool shown = false, hidden = false;
    Overlay::Show(0.3f, [&] { shown = true; });
    EXPECT_TRUE(canvas->enabled());
    // 10 frames are 0.17 s of the 0.3 s fade. The wide bounds only ask that it is under way,
    // whatever its easing.
    Frames(10);
    EXPECT_GT(dummy->image()->alpha(), 0.2f);
    EXPECT_LT(dummy->image()->alpha(), 0.8f);
    // 25 frames in all, about 0.42 s, well past the end of the fade.
    Frames(15);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(dummy->image()->alpha(), 1);
    // While it covers the screen it takes every press.
    Tap({10, 10});
    Frames(1);
    EXPECT_TRUE(EventSystem::pressConsumedThisFrame());

    Overlay::Hide(0.3f, [&] { hidden = true; });
    Frames(25);
    EXPECT_TRUE(hidden);
    EXPECT_FLOAT_EQ(dummy->image()->alpha(), 0);
    EXPECT_FALSE(canvas->enabled());
}

// With a panel under the root the temporary overlay must not be created as well. The empty
// callback shows that a caller need not wait for the result.
TEST_F(UIControllerTest, AFadePanelAmongTheChildrenIsUsed) {
    Build(true);
    EXPECT_EQ(Overlay::overlayPanel(), fade);
    EXPECT_EQ(root->FindChild(Overlay::TEMP_OVERLAY_NAME), nullptr);
    EXPECT_FLOAT_EQ(fade->canvasGroup()->alpha(), 0);
    Overlay::Show(0.3f, {});
    Frames(25);
    EXPECT_FLOAT_EQ(fade->canvasGroup()->alpha(), 1);
}

TEST_F(UIControllerTest, SafeAreaAppliesAtStartAndToLateRegistrations) {
    // The bottom edge is 60 and the top edge 60 + 1760 = 1820, so 100 of the 1920 pixels stay free
    // at the top. Divided by the height these edges become the expected anchors.
    Screen::SetSafeArea({0, 60, 1080, 1760});  // a notch at the top, a bar at the bottom
    // Build is not used here, because the panel must be in the list before Init runs.
    auto* ui = [&] {
        root = MakeCanvas("UI");
        RectTransform* safe = MakeRect(root, "Safe", {0, 0}, {1, 1}, {}, {});
        auto* c = root->AddComponent<UIController>();
        c->notchSaveArea.safePanels.push_back(safe);
        c->Init();
        c->InitPages();
        return c;
    }();
    RectTransform* safe = &*ui->notchSaveArea.safePanels[0];
    EXPECT_NEAR(safe->anchorMin().y, 60.0f / 1920, 1e-6f);
    EXPECT_NEAR(safe->anchorMax().y, 1820.0f / 1920, 1e-6f);
    RectTransform* late = MakeRect(root, "Late", {0, 0}, {1, 1}, {}, {});
    // Applied at registration, without a Refresh, so a panel created later does not wait for the
    // next change of the safe area.
    NotchSaveArea::RegisterRectTransform(late);
    EXPECT_NEAR(late->anchorMin().y, 60.0f / 1920, 1e-6f);

    // A destroyed rectangle is dropped, the rest still get the area.
    GameObject::Destroy(&safe->gameObject());
    // The destruction takes effect during this frame; after it the safe pointer must not be used.
    Frames(1);
    Screen::SetSafeArea({0, 0, 1080, 1800});
    NotchSaveArea::Refresh(false);
    EXPECT_EQ(NotchSaveArea::registeredCount(), 1u);
    EXPECT_NEAR(late->anchorMax().y, 1800.0f / 1920, 1e-6f);
    // A negative safe area is skipped.
    Screen::SetSafeArea({-10, 0, 1080, 1800});
    // Had the area been applied, the left anchor would be -10 / 1080, about -0.009, far outside
    // the tolerance.
    NotchSaveArea::Refresh(false);
    EXPECT_NEAR(late->anchorMin().x, 0, 1e-6f);
}

TEST_F(UIControllerTest, ScalePopImmediatelyOrFromZero) {
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect(canvas, "Pop", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    UIScaleAnimation anim(r);
    int done = 0;
    // Starts away from both 0 and 1, so neither result below can be a leftover.
    r->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    anim.Show(1.2f, 0.5f, 0, true, [&] { ++done; });
    EXPECT_EQ(done, 1) << "synchronously";
    EXPECT_EQ(r->transform().localScale(), (Vector3{1, 1, 1}));
    // Without the immediate flag the scale drops to zero inside the call and then grows over the
    // following frames.
    anim.Show(1.2f, 0.5f, 0, false, [&] { ++done; });
    EXPECT_EQ(r->transform().localScale(), (Vector3{0, 0, 0}));
    float peak = 0;
    // 40 frames are 0.67 s, enough for the 0.5 s pop. The overshoot lies between the start and the
    // end, so the largest value is collected frame by frame; sampling can just miss the top, hence
    // the tolerance of 0.03.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        peak = std::max(peak, r->transform().localScale().x);
    }
    EXPECT_NEAR(peak, 1.2f, 0.03f);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(r->transform().localScale().x, 1);
    anim.Hide(1.2f, 0.5f, 0, false, [&] { ++done; });
    Frames(40);
    EXPECT_FLOAT_EQ(r->transform().localScale().x, 0);
    EXPECT_EQ(done, 3);
}

}  // namespace UiTesting
