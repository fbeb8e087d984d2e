// The tutorial overlay and registry: lifting and putting back UI elements, the dim, one tutorial at a time.
#include <gtest/gtest.h>

#include "../platform/ui/UiFixture.h"
#include "board/RaycastController.h"
#include "platform/ui/LayoutGroup.h"
#include "tutorials/ITutorial.h"
#include "tutorials/TutorialCanvasController.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialText.h"

namespace UiTesting {

using namespace Tallowick;

// Sets up a canvas with a row of three 180 by 180 buttons under a horizontal layout group, which
// closes up when a child leaves, and the overlay they are lifted onto. RaycastController and
// TutorialController hold static state, so both are reset before and after a test.
class TutorialCanvasTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RaycastController::Reset();
        TutorialController::Reset();
        ui = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});
        row = RectTransform::Create(ui, "Row", {0, 0}, {1, 0}, {0, 150}, {0, 200});
        row->gameObject().AddComponent<HorizontalLayoutGroup>();
        for (const char* name : {"A", "B", "C"}) {
            RectTransform* b = RectTransform::Create(&row->gameObject(), name, {}, {}, {}, {180, 180});
            b->gameObject().AddComponent<Image>();
            auto* le = b->gameObject().AddComponent<LayoutElement>();
            le->SetPreferredWidth(180);
            le->SetPreferredHeight(180);
            buttons.push_back(b);
        }
        overlay = TutorialCanvasController::Create();
        overlay->Init();
        // One frame before the test starts, so the row is laid out when positions are first
        // measured.
        Step();
    }
    void TearDown() override {
        RaycastController::Reset();
        TutorialController::Reset();
        UiFixture::TearDown();
    }
    // Lays the canvas out before reading, so the bounds include changes made since the last frame,
    // without stepping time.
    Rect ScreenRect(RectTransform* r) {
        CanvasSystem::UpdateLayout();
        return r->ScreenBounds();
    }

    GameObject* ui = nullptr;
    RectTransform* row = nullptr;
    std::vector<RectTransform*> buttons;
    TutorialCanvasController* overlay = nullptr;
};

void ExpectSameRect(const Rect& a, const Rect& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.5f) << what;
    EXPECT_NEAR(a.y, b.y, 0.5f) << what;
    EXPECT_NEAR(a.width, b.width, 0.5f) << what;
    EXPECT_NEAR(a.height, b.height, 0.5f) << what;
}

TEST_F(TutorialCanvasTest, ALiftedButtonKeepsItsPlaceAndGoesBackWhereItWas) {
    // The middle button, so that it has a neighbour on each side and index 1 to return to.
    RectTransform* b = buttons[1];
    const Rect before = ScreenRect(b);
    const Rect neighbour = ScreenRect(buttons[2]);
    const Vector3 anchored = b->anchoredPosition3D();
    const Vector2 size = b->sizeDelta();

    TutorialCanvasController::ActivateTutorialCanvas(*b, true, true);
    Step();
    EXPECT_EQ(b->transform().parent(), &overlay->transform());
    EXPECT_TRUE(TutorialCanvasController::IsDimmed());
    ExpectSameRect(ScreenRect(b), before, "lifted");
    // The placeholder holds the gap: the neighbour does not slide over.
    ExpectSameRect(ScreenRect(buttons[2]), neighbour, "neighbour while lifted");
    // Still three children: the lifted button has left and the placeholder has taken its index.
    ASSERT_EQ(row->transform().childCount(), 3);
    EXPECT_EQ(row->transform().GetChild(1)->gameObject().name(), "[TUTORIAL DUMMY]");

    TutorialCanvasController::ResetTutorialCanvas();
    Step();
    EXPECT_EQ(b->transform().parent(), &row->transform());
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(b->anchoredPosition3D(), anchored);
    EXPECT_EQ(b->sizeDelta(), size);
    ExpectSameRect(ScreenRect(b), before, "put back");
    // Three, not four: the placeholder is gone again.
    EXPECT_EQ(row->transform().childCount(), 3);
    EXPECT_FALSE(TutorialCanvasController::IsDimmed());
    EXPECT_FALSE(overlay->gameObject().activeSelf());
}

TEST_F(TutorialCanvasTest, LiftingTwiceStillPutsEverythingBack) {
    // Two tutorials lifting the same element (and others in between) must not strand any on the overlay.
    TutorialCanvasController::ActivateTutorialCanvas(*buttons[0], false, false);
    TutorialCanvasController::ActivateTutorialCanvas(*buttons[2], true, true);
    TutorialCanvasController::ActivateTutorialCanvas(*buttons[0], true, true);
    // Three lifts but two elements: lifting buttons[0] again must not add a second case, which
    // would take the overlay as the place to go back to.
    EXPECT_EQ(TutorialCanvasController::ActiveTransformCases().size(), 2u);
    TutorialCanvasController::ResetTutorialCanvas();
    Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->transform().parent(), &row->transform()) << i;
        EXPECT_EQ(buttons[i]->transform().GetSiblingIndex(), i) << i;
    }
    EXPECT_EQ(row->transform().childCount(), 3);
}

TEST_F(TutorialCanvasTest, TheDimFadesInOnceAndKeepsBoardPressesOff) {
    TutorialCanvasController::ActivateTutorialCanvas(*buttons[0], false, true);
    // Half of the fade is 9 frames, so it takes about 18. The bounds around halfway are wide, so
    // they hold for an eased fade as well as a linear one.
    Frames(9);  // half of the fade
    const float halfway = overlay->fadeCanvasGroup->alpha();
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 1.0f);
    // A second lift with the dim already showing does not start it over.
    TutorialCanvasController::ActivateTutorialCanvas(*buttons[1], false, true);
    // Read with no frame in between: a fade started over would show here as a drop below halfway.
    EXPECT_GE(overlay->fadeCanvasGroup->alpha(), halfway);
    EXPECT_TRUE(RaycastController::IsPressBlocked());
    // With the 9 above that makes 39 frames, about twice the length of the fade.
    Frames(30);
    EXPECT_FLOAT_EQ(overlay->fadeCanvasGroup->alpha(), 1.0f);

    // The hand alone neither dims nor blocks.
    TutorialCanvasController::ResetTutorialCanvas();
    TutorialCanvasController::ActivatePointer({0, 0, 0}, TutorialCanvasController::POINTER_DEFAULT);
    EXPECT_TRUE(TutorialCanvasController::IsPointerShown());
    EXPECT_FALSE(RaycastController::IsPressBlocked());
    TutorialCanvasController::ResetPointer();
    EXPECT_FALSE(TutorialCanvasController::IsPointerShown());
    EXPECT_FALSE(overlay->gameObject().activeSelf());
}

TEST_F(TutorialCanvasTest, ALiftedButtonStillTakesPressesAndTheDimTakesTheRest) {
    int pressed[2] = {0, 0};
    for (int i : {0, 1}) {
        auto* button = buttons[i]->gameObject().AddComponent<Button>();
        button->onClick.AddListener([&pressed, i] { ++pressed[i]; });
    }
    TutorialCanvasController::ActivateTutorialCanvas(*buttons[0], true, true);
    Frames(30);
    for (int i : {0, 1}) {
        // Measured again for each tap: buttons[0] now sits on the overlay above the dim,
        // buttons[1] is still in the row beneath it.
        const Rect r = ScreenRect(i == 0 ? buttons[0] : buttons[1]);
        Input::InjectTap({r.x + r.width / 2, r.y + r.height / 2});
        Frames(2);
    }
    EXPECT_EQ(pressed[0], 1);
    EXPECT_EQ(pressed[1], 0);
}

// A tutorial that only counts.
struct CountingTutorial final : ITutorial {
    TutorialID id;
    int inits = 0, starts = 0;
    bool finished = false;
    explicit CountingTutorial(TutorialID i) : id(i) {}
    TutorialID GetTutorialID() const override { return id; }
    // State is derived from the counters, so a test can finish a waiting tutorial by setting
    // finished, with no call into the controller.
    bool IsActive() const override { return starts > 0 && !finished; }
    bool IsFinished() const override { return finished; }
    // Turns true with the first Init, so the registry can tell that it need not call Init again.
    bool IsInitialised() const override { return inits > 0; }
    int Progress() const override { return 0; }
    void Init() override { ++inits; }
    void StartTutorial() override { ++starts; }
    void FinishTutorial() override { finished = true; }
    void Unload() override {}
};

TEST_F(TutorialCanvasTest, TheRegistryKeepsOneEntryAndShowsOneTutorialAtATime) {
    CountingTutorial a(TutorialID::PUTimer), b(TutorialID::PUExtraHole), c(TutorialID::PURemoveScrew);
    TutorialController::RegisterTutorial(a);
    // The same tutorial twice: three entries are expected below, not four.
    TutorialController::RegisterTutorial(a);
    TutorialController::RegisterTutorial(b);
    TutorialController::RegisterTutorial(c);
    EXPECT_EQ(TutorialController::RegisteredTutorials().size(), 3u);
    EXPECT_EQ(TutorialController::GetTutorial(TutorialID::FirstLevel), nullptr);
    EXPECT_EQ(TutorialController::GetTutorial(TutorialID::PUTimer), &a);
    // Registered twice and looked up once by now, and Init has run a single time.
    EXPECT_EQ(a.inits, 1);
    TutorialController::GetTutorial(TutorialID::PUTimer);
    EXPECT_EQ(a.inits, 1);

    // Two unlocks on one level: the second waits for the first; one finished meanwhile is skipped.
    TutorialController::StartWhenFree(a);
    // a shows at once, so b and c queue up behind it; asking for b again must neither start it now
    // nor bring it back later.
    TutorialController::StartWhenFree(b);
    TutorialController::StartWhenFree(c);
    TutorialController::StartWhenFree(b);
    EXPECT_EQ(a.starts, 1);
    EXPECT_EQ(b.starts, 0);
    b.finished = true;
    // b is next in line but finished while waiting, so the turn passes to c within this call.
    TutorialController::TutorialEnded(a);
    EXPECT_EQ(b.starts, 0);
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(TutorialController::Showing(), &c);
    TutorialController::TutorialEnded(c);
    EXPECT_EQ(TutorialController::Showing(), nullptr);

    TutorialController::RemoveTutorial(a);
    EXPECT_EQ(TutorialController::GetTutorial(TutorialID::PUTimer), nullptr);
}

TEST(TutorialTextTest, TheHighlightColourIsWrittenIntoTheMessage) {
    // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and 7F, 0.999 gives 254.7
    // and FE, 0.1 gives 25.5 and 19. Alpha is not written, {0} may occur more than once or not at
    // all, and a pattern that does not parse comes back unchanged.
    struct Case {
        const char* message;
        Color color;
        const char* shown;
    } cases[] = {
        {"<color={0}>Tap</color> to unscrew!", {1, 0, 0, 1}, "<color=#FF0000>Tap</color> to unscrew!"},
        {"{0}|{0}", {0.5f, 0.999f, 0.1f, 1}, "#7FFE19|#7FFE19"},
        {"no colour here", {1, 1, 1, 1}, "no colour here"},
        // A broken pattern from a content file is shown as written.
        {"<color={0>oops", {1, 0, 0, 1}, "<color={0>oops"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialText::Format(c.message, c.color), c.shown) << c.message;
}

}  // namespace UiTesting
