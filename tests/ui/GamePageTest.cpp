// The game page: the stage row and its pools, the no-moves fade rules, the stage cover's two timing points,
// the countdown display and the timer setting, the shared level label, and the tutorial's stripped page.
#include <gtest/gtest.h>

#include "../platform/ui/UiFixture.h"
#include "framework/tween/TweenExtensions.h"
#include "game/timer/GameplayTimer.h"
#include "leveldata/GameData.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "powerups/PUUIController.h"
#include "ui/NotchSaveArea.h"
#include "ui/UIController.h"
#include "ui/game/GamePageBuilder.h"
#include "ui/game/StageCompletePopup.h"
#include "ui/game/TimerVisualiser.h"
#include "ui/game/UIGame.h"
#include "ui/game/UILevelNumberText.h"

namespace UiTesting {

using namespace Tallowick;

// Every test gets a freshly built page under one canvas. The helpers read the page's real objects
// instead of mirrored state, so a check fails when the screen is wrong, even if the page believes
// otherwise.
class GamePageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The current GameData is static and outlives a test, so it is set back here before the
        // page is built. Without this, a test that turned the timer on would change the next one.
        SetTimerEnabled(false);
        GameObject::Create("Camera")->AddComponent<Camera>()->SetTargetSize(1080, 1920);
        root = MakeCanvas("UI");
        root->AddComponent<CanvasScaler>();
        page = GamePageBuilder::Build(*root);
        auto* ui = root->AddComponent<UIController>();
        // The controller is initialised only after Build has put the page under the root, so the
        // page is already there when InitPages runs.
        ui->Init();
        ui->InitPages();
    }
    static void SetTimerEnabled(bool on) {
        // Starts from a default GameData, so a call also puts every other setting back to its
        // default.
        GameData data;
        data.gameplayTimer.enabled = on;
        GameData::SetCurrent(data);
    }
    // Adding a half rounds to the nearest frame count. With a DT of 1/60, 0.15 s is 9 frames;
    // plain truncation could give 8 when the float quotient lands just under 9.
    void Seconds(float s) { Frames(static_cast<int>(s / DT + 0.5f)); }
    // The row's shown children in order: 'S' a stage, '-' a spacer.
    std::string Row() const {
        std::string row;
        for (auto& child : page->stagePanel.containerTransform->gameObject().children()) {
            // An inactive child is not on screen, so indicators that were put away but still hang
            // under the container do not count.
            if (!child->activeSelf()) continue;
            row += child->GetComponent<StageBehavior>() ? 'S' : '-';
        }
        return row;
    }
    // Reads the list of stages and not the children of the row, so it reports a stage that is not
    // shown: one stage gives an empty Row but "*" here.
    std::string Colours() const {
        std::string out;
        for (StageBehavior* s : page->stagePanel.Stages())
            out += s->centerImage->color() == s->activeColor ? '*' : 'o';
        return out;
    }
    GameObject& Indicator() const { return page->noMoreMovesIndicator->gameObject(); }
    float Alpha() const { return page->noMoreMovesIndicator->alpha(); }

    GameObject* root = nullptr;
    UIGame* page = nullptr;
};

TEST_F(GamePageTest, StageRowReadsStageSpacerStageAndHighlightsWhatWasReached) {
    struct Case {
        int stages;
        std::string row, colours;
    } cases[] = {
        {1, "", "*"},  // a one-stage level shows no indicator
        {3, "S-S-S", "*oo"},
        {2, "S-S", "*o"},
        {0, "", ""},
    };
    // The cases share one page and go 1, 3, 2, 0, so the row has to grow from nothing, shrink and
    // empty itself. Anything left over from the previous count would show up in Row or Colours.
    for (const Case& c : cases) {
        page->SpawnLevelStages(c.stages);
        page->SetActiveStage(0);
        EXPECT_EQ(Row(), c.row) << c.stages << " stages";
        EXPECT_EQ(Colours(), c.colours) << c.stages << " stages";
    }

    page->SpawnLevelStages(3);
    page->SetActiveStage(0);
    // -1 is just below the row, 3 is the first index past a row of three, and 100 is far outside.
    for (int outside : {-1, 3, 100})
        page->SetActiveStage(outside);
    EXPECT_EQ(Colours(), "*oo") << "an index outside the row changes nothing";
    // Jumps from 0 to 2 without visiting 1. The result "*o*" shows that a call colours just the
    // given index and does not fill in those before it.
    page->SetActiveStage(2);
    EXPECT_EQ(Colours(), "*o*") << "earlier indicators keep their colour";

    page->HideLevelStages();
    EXPECT_EQ(Row(), "");
}

TEST_F(GamePageTest, StageIndicatorsComeBackFromTheirPoolsLevelAfterLevel) {
    // Four is the largest count in this test, so the pools reach their full size at once: four
    // stages with three spacers between them. The later counts stay within that, and a pool that
    // grows has failed to take something back.
    page->SpawnLevelStages(4);
    const size_t stagesMade = page->stagePanel.StagePool()->PooledObjects().size();
    const size_t spacersMade = page->stagePanel.SpacerPool()->PooledObjects().size();
    EXPECT_EQ(stagesMade, 4u);
    EXPECT_EQ(spacersMade, 3u);
    for (int stages : {2, 1, 4, 3, 4})
        page->SpawnLevelStages(stages);
    EXPECT_EQ(page->stagePanel.StagePool()->PooledObjects().size(), stagesMade);
    EXPECT_EQ(page->stagePanel.SpacerPool()->PooledObjects().size(), spacersMade);
    EXPECT_EQ(Row(), "S-S-S-S");
    // SpawnLevelStages marks nothing as reached. Without a SetActiveStage after it, the whole row
    // reads 'o'.
    EXPECT_EQ(Colours(), "oooo") << "a reused indicator starts in the default colour";
}

TEST_F(GamePageTest, NoMovesIndicatorFadesByItsRules) {
    ASSERT_FALSE(Indicator().activeSelf());
    ASSERT_EQ(Alpha(), 0);

    // Hiding while inactive does nothing, not even to the opacity.
    page->noMoreMovesIndicator->SetAlpha(0.7f);
    // The opacity of 0.7 is a marker that neither the faded nor the instant hide would leave
    // behind if it acted.
    page->HideNoMoreMovesIndicator(false);
    page->HideNoMoreMovesIndicator(true);
    EXPECT_FALSE(Indicator().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0.7f);
    page->noMoreMovesIndicator->SetAlpha(0);

    page->ShowNoMoreMovesIndicator();
    EXPECT_TRUE(Indicator().activeSelf());
    // The two waits bracket the fade: after 0.15 s it must be under way, neither barely begun nor
    // nearly done, and after 0.35 s in total it must have ended on exactly 1.
    Seconds(0.15f);
    EXPECT_GT(Alpha(), 0.2f);
    EXPECT_LT(Alpha(), 0.8f);
    Seconds(0.2f);
    EXPECT_EQ(Alpha(), 1.0f);

    // Fully shown: a second show starts no new fade.
    const auto before = page->noMoreMovesCase();
    // The handle is compared with the one taken before the call. An equal handle means no new
    // tween replaced it, and the check after it shows that the old one has not been restarted.
    page->ShowNoMoreMovesIndicator();
    EXPECT_TRUE(page->noMoreMovesCase() == before);
    EXPECT_FALSE(TweenExtensions::ExistsAndActive(page->noMoreMovesCase()));

    // A fading hide keeps the object until its fade ends.
    page->HideNoMoreMovesIndicator(false);
    Seconds(0.15f);
    EXPECT_TRUE(Indicator().activeSelf());
    EXPECT_LT(Alpha(), 1.0f);
    // Shown again mid-fade: it fades back up from where it was and stays.
    page->ShowNoMoreMovesIndicator();
    // Half a second is longer than the rest of the interrupted hide. If that hide were still
    // alive, its ending would switch the object off within this wait.
    Seconds(0.5f);
    EXPECT_TRUE(Indicator().activeSelf());
    EXPECT_EQ(Alpha(), 1.0f);

    page->HideNoMoreMovesIndicator(false);
    Seconds(0.35f);
    EXPECT_FALSE(Indicator().activeSelf());
    EXPECT_EQ(Alpha(), 0);

    // Instantly: gone at once, and a running fade does not bring it back.
    page->ShowNoMoreMovesIndicator();
    Seconds(0.1f);
    page->HideNoMoreMovesIndicator(true);
    EXPECT_FALSE(Indicator().activeSelf());
    EXPECT_EQ(Alpha(), 0);
    // Runs past the point where the interrupted fade-in would have ended, so a tween that was not
    // stopped would have raised the opacity again by now.
    Seconds(0.5f);
    EXPECT_FALSE(Indicator().activeSelf());
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(GamePageTest, StageCoverRunsTheSwapWhileCoveredThenGoes) {
    StageCompletePopup* cover = page->stageCompletePopup;
    std::vector<std::string> order;
    // The opacity is checked inside the callback because that is the moment that matters: the old
    // stage is swapped for the new one there, and a cover still partly transparent would let the
    // player see it.
    page->ShowStageComplete([&] {
        order.push_back("swap");
        EXPECT_EQ(cover->canvasGroup->alpha(), 1.0f) << "the screen is fully covered";
    });
    EXPECT_TRUE(cover->gameObject().activeSelf());
    // Stops 0.05 s before full cover, and the next wait ends 0.05 s after it. The margin keeps
    // frame rounding from deciding the result.
    Seconds(StageCompletePopup::FADE_IN_DURATION - 0.05f);
    EXPECT_TRUE(order.empty());
    Seconds(0.1f);
    EXPECT_EQ(order, std::vector<std::string>{"swap"});
    EXPECT_TRUE(cover->gameObject().activeSelf());
    // The clock already stands 0.05 s into the hold, so waiting for the hold and the fade-out
    // together ends 0.05 s after the cover should be gone.
    Seconds(StageCompletePopup::HOLD_DURATION + StageCompletePopup::FADE_OUT_DURATION);
    EXPECT_FALSE(cover->gameObject().activeSelf());
    EXPECT_EQ(order.size(), 1u) << "the callback runs once";

    // A second stage end before the cover is reached does not lose the first swap.
    int first = 0, second = 0;
    page->ShowStageComplete([&] { ++first; });
    Seconds(0.1f);
    // The second call comes 0.1 s into the first fade-in. No frame runs before first is checked,
    // so the pending callback has to be run inside ShowStageComplete itself and not at a later
    // step.
    page->ShowStageComplete([&] { ++second; });
    EXPECT_EQ(first, 1);
    Seconds(1.0f);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(cover->gameObject().activeSelf());
}

TEST_F(GamePageTest, TheCoverHidesTheBoardFromFullCoverToTheFadeOut) {
    auto renderer = Renderer::CreateOffscreen(108, 192);
    ASSERT_TRUE(renderer);
    RenderSystem render(*renderer);
    StageCompletePopup* cover = page->stageCompletePopup;
    page->ShowStageComplete([] {});
    Seconds(StageCompletePopup::FADE_IN_DURATION - 0.05f);
    EXPECT_FALSE(render.covered()) << "the old stage still shows through the fade";
    Seconds(0.1f);
    EXPECT_TRUE(render.covered());
    // Starting 0.05 s into the hold, this wait ends 0.05 s into the fade-out. The board must be
    // drawn again by then, since the cover is no longer opaque.
    Seconds(StageCompletePopup::HOLD_DURATION);
    EXPECT_FALSE(render.covered()) << "uncovered as the fade-out starts";
    EXPECT_LT(cover->canvasGroup->alpha(), 1.0f);

    // Put away in the middle of the hold, it must not leave the board hidden.
    page->ShowStageComplete([] {});
    Seconds(StageCompletePopup::FADE_IN_DURATION + 0.05f);
    ASSERT_TRUE(render.covered());
    // Switches the object off directly, past the popup's own sequence. No frame follows before the
    // check, so the deactivation alone must release the covered state.
    cover->gameObject().SetActive(false);
    EXPECT_FALSE(render.covered());
}

// At rest the cover neither shows nor takes presses, yet the loading screen's cover draws it ahead, the
// game page hidden behind the menu: the frame the first stage ends then makes none of its pictures.
TEST_F(GamePageTest, TheStageCoverIsDrawnAheadUnderTheLoadingScreen) {
    auto renderer = Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    RenderSystem render(*renderer);
    StageCompletePopup* cover = page->stageCompletePopup;
    Text* title = cover->gameObject().FindChild("Title")->GetComponent<Text>();
    // Two counts stand for the pictures made so far: the textures held and the forms made. Equal
    // pairs before and after a stretch of frames mean that nothing new was created in it.
    const auto made = [&] {
        return std::make_pair(renderer->textures().size(), renderer->textures().forms()->made());
    };
    // Each step is followed by a render, because the render counts and textures read below come
    // from drawing.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            render.RenderFrame();
        }
    };
    // The rest of the page made as it shows.
    UIController::ShowPage(page);
    frames(3);
    EXPECT_FALSE(cover->IsShown());
    EXPECT_EQ(title->renderCount(), 0) << "not drawn at rest";
    // Casts at the middle of a 1080 by 1920 screen, which the cover would fill. Hitting nothing or
    // hitting another object are both fine; only a hit on the cover itself fails.
    const CanvasSystem::Hit hit = CanvasSystem::Raycast({540, 960});
    EXPECT_TRUE(!hit.graphic || &hit.graphic->gameObject() != &cover->gameObject()) << "presses pass";
    UIController::DisablePage(page);

    // The page is disabled at this point, so the title can only be drawn because of the screen
    // cover. Ten frames give a render count of 1, so the text is made once and then kept.
    render.PushScreenCover();
    frames(10);
    render.PopScreenCover();
    EXPECT_EQ(title->renderCount(), 1);
    const auto before = made();
    UIController::ShowPage(page);
    page->ShowStageComplete([] {});
    frames(5);
    EXPECT_TRUE(cover->IsShown());
    EXPECT_EQ(title->renderCount(), 1);
    EXPECT_EQ(made(), before) << "no new picture";
}

TEST_F(GamePageTest, WithTheTimerOffThePageNeitherShowsNorHidesTheCountdown) {
    GameObject& countdown = page->gameplayTimer->gameObject();
    ASSERT_FALSE(countdown.activeSelf());
    UIController::ShowPage(page);
    EXPECT_FALSE(countdown.activeSelf());
    // Switched on by hand so that a hide would be visible. With the setting off, both
    // ActivateTutorial and closing the page must leave it as it is.
    countdown.SetActive(true);
    page->ActivateTutorial();
    EXPECT_TRUE(countdown.activeSelf());
    bool closed = false;
    // The page does not close at once: the callback arrives after the button fade, so the
    // countdown is checked right after the call and again when the page has closed.
    UIController::HidePage(page, [&] { closed = true; });
    EXPECT_TRUE(countdown.activeSelf());
    Seconds(UIGame::BUTTON_FADE_DURATION + 0.05f);
    EXPECT_TRUE(closed) << "the page closes when the replay button has faded";
    EXPECT_TRUE(countdown.activeSelf());
}

TEST_F(GamePageTest, CountdownFollowsItsTimerUntilHidden) {
    GameplayTimer timer;
    timer.SetMaxTime(125);
    timer.Start();
    TimerVisualiser* display = page->gameplayTimer;
    display->Show(timer);
    EXPECT_TRUE(display->gameObject().activeSelf());
    EXPECT_EQ(display->timerText->text(), "02:05");
    // 125 s less 66 s leaves 59 s. The text is read without a frame in between, so it has to
    // change during Update.
    timer.Update(66);
    EXPECT_EQ(display->timerText->text(), "00:59");
    display->Hide();
    EXPECT_FALSE(display->gameObject().activeSelf());
    // The timer goes on to 29 s, so a display still attached to it would read "00:29".
    timer.Update(30);
    EXPECT_EQ(display->timerText->text(), "00:59") << "a hidden display no longer follows";

    struct Case {
        int ms;
        const char* text;
    } cases[] = {{0, "00:00"}, {999, "00:00"}, {61000, "01:01"}, {600000, "10:00"}, {-5000, "00:00"}};
    // Part seconds are dropped, so 999 ms is still "00:00", while 61000 ms splits into one minute
    // and one second. A negative span is held at zero and shows no minus sign.
    for (const Case& c : cases)
        EXPECT_EQ(TimerVisualiser::Format(TimeSpan(c.ms)), c.text) << c.ms;

    display->SetFreezeFillAmount(0.5f);
    EXPECT_TRUE(display->fillImage->enabled());
    display->SetFreezeFillAmount(0);
    EXPECT_FALSE(display->fillImage->enabled());
}

TEST_F(GamePageTest, TutorialLeavesNoWayToThePauseOrReplayPopups) {
    // The setting changes after SetUp has built the page. The countdown is hidden below only if
    // the page reads the setting at that time and does not keep the value from its construction.
    SetTimerEnabled(true);
    int exits = 0, replays = 0;
    page->exitPopupOpener = [&] { ++exits; };
    page->replayPopupOpener = [&] { ++replays; };
    // Something standing in the power-up row.
    GameObject* button =
        GameObject::Create("Power Up", &page->powerUpsUIController->containerTransform->transform());
    UIController::ShowPage(page);
    page->gameplayTimer->gameObject().SetActive(true);
    page->ActivateTutorial();
    EXPECT_FALSE(page->exitButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(page->replayButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(UILevelNumberText::Instance()->gameObject().activeInHierarchy());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(page->gameplayTimer->gameObject().activeSelf()) << "the timer is on, so the page hides it";

    // Taps where the buttons were reach nothing.
    for (Button* b : {page->exitButton, page->replayButton}) {
        // The position comes from each button's own rectangle, which can still be read while the
        // button is hidden, so the tap lands where the player would remember it.
        const Vector2 centre = b->gameObject().GetComponent<RectTransform>()->LocalToScreen({0, 0});
        Tap(centre);
        Step();
    }
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(replays, 0);

    // Called directly, both methods still reach their openers. The tutorial takes away the
    // buttons, not the methods behind them.
    page->ShowExitPopUp();
    page->ShowReplayPopup();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(replays, 1);
}

TEST_F(GamePageTest, ButtonsFadeInWithThePageAndTheLabelIsShared) {
    CanvasGroup* exit = page->exitButtonFadeAnimation.fadeCanvasGroup;
    CanvasGroup* replay = page->replayButtonFadeAnimation.fadeCanvasGroup;
    EXPECT_EQ(exit->alpha(), 0) << "transparent from set-up";
    EXPECT_EQ(replay->alpha(), 0);
    EXPECT_FALSE(UILevelNumberText::IsDisplayed());

    page->UpdateLevelNumber(12);
    EXPECT_EQ(UILevelNumberText::LevelNumberText()->text(), "LEVEL 12");
    UIController::ShowPage(page);
    EXPECT_TRUE(UILevelNumberText::IsDisplayed());
    Seconds(UIGame::BUTTON_FADE_DURATION + 0.05f);
    EXPECT_EQ(exit->alpha(), 1);
    EXPECT_EQ(replay->alpha(), 1);

    // Shown from elsewhere while displayed: nothing restarts.
    Seconds(0.2f);
    // Show(false) asks for the animated show. The extra 0.2 s before it lets the page's own
    // animation of the label finish, so an active case here could only have been started by this
    // call.
    UILevelNumberText::Show(false);
    EXPECT_FALSE(TweenExtensions::ExistsAndActive(UILevelNumberText::UIScalableObject()->scaleTweenCase()));

    UILevelNumberText::Hide(false);
    EXPECT_TRUE(UILevelNumberText::IsDisplayed()) << "displayed until its hide ends";
    Seconds(UILevelNumberText::SCALE_DURATION + 0.05f);
    EXPECT_FALSE(UILevelNumberText::IsDisplayed());
    EXPECT_FALSE(UILevelNumberText::LevelNumberText()->enabled());

    UILevelNumberText::Show(true);
    UILevelNumberText::Hide(true);
    EXPECT_FALSE(UILevelNumberText::IsDisplayed());
    // A show while a hide still runs wins, so the label is not left hidden on the next page.
    UILevelNumberText::Show(true);
    UILevelNumberText::Hide(false);
    UILevelNumberText::Show(false);
    // One second outlasts the hide that was overtaken. If its ending still ran, it would switch
    // the label off after the show.
    Seconds(1);
    EXPECT_TRUE(UILevelNumberText::IsDisplayed());
    EXPECT_TRUE(UILevelNumberText::LevelNumberText()->enabled());
}

}  // namespace UiTesting

namespace UiTesting {

// The tutorial's speech box: it pops at full size, and lifted above the tutorial's dimming onto a canvas
// with another scale it stays where the player saw it.
TEST_F(GamePageTest, MessageBoxBouncesAtFullSizeAndStaysPutWhenLifted) {
    UIController::ShowPage(page);
    Frames(30);
    MessageBox& box = page->messageBox;
    box.Activate("Tap the screw", {0, 2, 0}, 50);
    Platform::Transform& t = box.rectTransform->transform();
    // Starts above any scale the box can have, so the first frame replaces it. The lowest value
    // must stay over 0.9: the box may dip a little but must not grow from nothing.
    float low = 10;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        low = std::min(low, t.localScale().x);
    }
    EXPECT_GT(low, 0.9f);
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1}));

    CanvasSystem::UpdateLayout();
    const Rect seen = box.rectTransform->ScreenBounds();
    GameObject* tutorial = MakeCanvas("Tutorial", 20);
    auto* scaler = tutorial->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // On a 1080 by 1920 screen this reference gives a scale of 1.5. A box that kept its local
    // position and size when moved here would jump and change size, so the comparison of screen
    // bounds means something.
    scaler->referenceResolution = {720, 1280};
    MessageBox::SetTutorialCanvas(&tutorial->transform());
    box.ActivateTutorial();
    // The tutorial canvas is held in static state, so it is cleared before the canvas goes. The
    // box has already moved and must stay on its new canvas.
    MessageBox::SetTutorialCanvas(nullptr);
    CanvasSystem::UpdateLayout();
    EXPECT_EQ(box.rectTransform->canvas(), tutorial->GetComponent<Canvas>());
    EXPECT_TRUE(RectNear(box.rectTransform->ScreenBounds(), seen, 0.1f));
}

}  // namespace UiTesting
