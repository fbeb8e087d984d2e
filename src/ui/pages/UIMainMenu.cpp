/*
 * Drives the main menu: it animates the parts in and out, decides in each Update whether the map
 * may scroll, and turns a tap on play or on a map node into a level start. Both taps meet in
 * OnPlayTriggered, which checks the lives and then goes on to StartLevel. There starting_ is set,
 * which blocks further starts, the side panels and the map until the menu is shown again. Init
 * subscribes to static events and keeps their tokens, which OnDestroy needs to unsubscribe.
 */
#include "ui/pages/UIMainMenu.h"

#include <filesystem>

#include <fmt/format.h>

#include "economy/LivesManager.h"
#include "ui/pages/PageCommon.h"
#include "framework/content/Content.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/device/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/NotchSaveArea.h"
#include "ui/Overlay.h"
#include "ui/UIController.h"
#include "ui/game/CurrencyUIPanelSimple.h"
#include "ui/pages/AddLivesPanel.h"
#include "ui/pages/LivesIndicator.h"
#include "ui/pages/PagePulse.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "ui/IPopupWindow.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapLevelBehavior.h"
#include "ui/wheel/FortuneSpinWheelController.h"

namespace Tallowick {

using namespace Platform;

MenuLinks MenuLinks::Load(const std::string& fileName) {
    MenuLinks links;
    // The file is optional: without it the links keep their defaults, and a key left out of it
    // falls back to the empty string given here.
    if (!std::filesystem::exists(ContentPaths::Resolve(fileName))) return links;
    const ContentFile file = ContentFile::Load(fileName);
    links.moreGames = file.Root().Get("moreGames", "");
    links.rateUs = file.Root().Get("rateUs", "");
    return links;
}

void UIMainMenu::Init() {
    if (coinsPanel) coinsPanel->Init();
    if (addLivesPanel) addLivesPanel->Init();
    if (playButton) playButton->onClick.AddListener([this] { PlayButton(); });
    if (moreGamesButton) moreGamesButton->onClick.AddListener([this] { MoreGamesBtnFunc(); });
    if (rateUsButton) rateUsButton->onClick.AddListener([this] { RateUsBtnFunc(); });
    if (settingsButton) settingsButton->onClick.AddListener([this] {
        PageCommon::ButtonSound();
        // A tap always sounds, but nothing may open once a level is starting, and without an
        // opener there is nothing to call.
        if (settingsOpener && !starting_) settingsOpener();
    });
    if (storeButton) storeButton->onClick.AddListener([this] {
        PageCommon::ButtonSound();
        if (storeOpener && !starting_) storeOpener();
    });
    if (spinWheelButton) spinWheelButton->onClick.AddListener([this] { SpinWheelPanel(); });
    spinWheelSide.Init(spinWheelHiddenX);
    storeSide.Init(storeHiddenX);
    if (safeAreaRectTransform) NotchSaveArea::RegisterRectTransform(safeAreaRectTransform);
    // Taps on the map count only while the menu is displayed (checked in OnPlayTriggered), so one tap on a
    // node starts one level.
    Handle<UIMainMenu> self(this);
    mapClickToken_ = MapLevelBehavior::OnLevelClicked.Add([self](int levelId) {
        if (self) self->OnLevelOnMapSelected(levelId);
    });
    // Open popups are kept as a list rather than a flag, so with two up and one closed the map
    // stays locked.
    popupOpenedToken_ = UIController::PopupOpened.Add([self](IPopupWindow* popup, bool) {
        if (self) self->openPopups_.push_back(popup);
    });
    popupClosedToken_ = UIController::PopupClosed.Add([self](IPopupWindow* popup, bool) {
        if (!self) return;
        auto& open = self->openPopups_;
        // Removes every entry of this popup, so one announced twice is gone after a single close.
        std::erase(open, popup);
    });
}

bool UIMainMenu::MapMayScroll() const {
    if (!IsPageDisplayed() || starting_ || !openPopups_.empty()) return false;
    // The wheel and the other pages are asked directly, since openPopups_ knows only what was
    // announced through PopupOpened.
    if (spinWheelScreen && spinWheelScreen->IsOpen()) return false;
    for (const UIPage* page : UIController::Pages())
        if (page != this && page->IsPageDisplayed()) return false;
    return true;
}

void UIMainMenu::Update(float) {
    MapBehavior* map = MapBehavior::instance;
    if (!map || !map->IsShown()) return;
    // Told on a change only: enabling the map again also forgets a press in progress.
    const bool scrolls = MapMayScroll();
    // The map's own enabled state serves as the memory of the last decision, so no copy is kept
    // here that could drift from it.
    if (scrolls == map->enabled()) return;
    if (scrolls)
        MapBehavior::EnableScroll();
    else
        MapBehavior::DisableScroll();
}

void UIMainMenu::OnLevelOnMapSelected(int levelId) {
    // The node played the button sound already.
    OnPlayTriggered(levelId);
}

void UIMainMenu::SpinWheelPanel() {
    PageCommon::ButtonSound();
    if (!spinWheelScreen || starting_ || !IsPageDisplayed()) return;
    spinWheelScreen->Open();
    // Applied now instead of at the next Update, so the map is locked as soon as the wheel is
    // open.
    Update(0);
}

// Takes the x the layout gave as the shown place. It must run before the first Hide, or the place
// off the screen would be saved instead.
void UIMainMenuButton::Init(float hiddenX) {
    rectXPosBehindOfTheScreen = hiddenX;
    if (rect) savedRectPosX = rect->anchoredPosition().x;
}

// Jumps to `from` wherever the button is now, then slides to `to` and keeps y. With a saved x of
// 400 and a hidden x of 700, showing runs from 700 to 400 and hiding from 400 to 700. The callers
// have checked `rect`.
void UIMainMenuButton::Slide(float from, float to, Ease::Type easing) {
    const Vector2 p = rect->anchoredPosition();
    rect->SetAnchoredPosition({from, p.y});
    showHideCase =
        RectTransformTweenCases::DOAnchoredPosition(*rect, Vector2{to, p.y}, showHideDuration)->SetEasing(easing);
}

void UIMainMenuButton::Show(bool immediately) {
    // A running slide wins: this call is dropped, not queued, even with `immediately`. Call Kill
    // first to override it.
    if (!rect || TweenExtensions::ExistsAndActive(showHideCase)) return;
    if (immediately)
        rect->SetAnchoredPosition({savedRectPosX, rect->anchoredPosition().y});
    else
        Slide(rectXPosBehindOfTheScreen, savedRectPosX, Ease::Type::BackOut);
}

void UIMainMenuButton::Hide(bool immediately) {
    // The same rule as in Show, so a hide asked for during a slide in has no effect.
    if (!rect || TweenExtensions::ExistsAndActive(showHideCase)) return;
    if (immediately)
        rect->SetAnchoredPosition({rectXPosBehindOfTheScreen, rect->anchoredPosition().y});
    else
        Slide(savedRectPosX, rectXPosBehindOfTheScreen, Ease::Type::CubicIn);
}

void UIMainMenuButton::Kill() { TweenExtensions::KillActive(showHideCase); }

void UIMainMenu::PlayShowAnimation() {
    // A close still pending from an earlier hide must not blank the menu shown again.
    TweenExtensions::KillActive(closeCase_);
    TweenExtensions::KillActive(sideButtonsDelay_);
    // StartLevel leaves this set while the menu is away, so each showing has to open it for taps
    // again.
    starting_ = false;
    // Shown from their hidden place even when a slide out was still running.
    spinWheelSide.Kill();
    storeSide.Kill();
    // Has to follow the two Kill calls, as Hide does nothing during a slide. Both buttons now wait
    // off the screen for the delayed slide in.
    spinWheelSide.Hide(true);
    storeSide.Hide(true);
    Handle<UIMainMenu> self(this);
    sideButtonsDelay_ = Tween::DelayedCall(0.12f, [self] {
        if (!self) return;
        self->spinWheelSide.Show(false);
        self->storeSide.Show(false);
    });
    ShowTapToPlay(false);
    if (coinsPanel) coinsPanel->Activate();
    coinsLabelScalable.Show(1.1f, 0.5f, 0);
    livesIndicatorScalable.Show(1.1f, 0.5f, 0);
    // The index counts from 0 and the label from 1, so index 4 reads LEVEL 5.
    if (playButtonText)
        playButtonText->SetText(fmt::format("LEVEL {}", LevelController::MaxReachedLevelIndex() + 1));
    UIController::OnPageOpened(this);
}

void UIMainMenu::PlayHideAnimation(TweenCase::Callback onHidden) {
    TweenExtensions::KillActive(closeCase_);
    // The slide in and the slide out share this one delay, so a menu hidden within 0.12 s of its
    // showing doesn't send the buttons in afterwards.
    TweenExtensions::KillActive(sideButtonsDelay_);
    Handle<UIMainMenu> self(this);
    sideButtonsDelay_ = Tween::DelayedCall(0.1f, [self] {
        if (!self) return;
        self->spinWheelSide.Hide(false);
        self->storeSide.Hide(false);
    });
    HideTapToPlayButton(false);
    coinsLabelScalable.Hide(1.1f, 0.5f, 0);
    livesIndicatorScalable.Hide(1.1f, 0.5f, 0);
    // Waits as long as the tap-to-play shrink takes. The callback goes in without a handle check,
    // which is why OnDestroy and the next showing kill this case.
    closeCase_ = Tween::DelayedCall(0.3f, std::move(onHidden));
}

// Both older cases are killed first, as they scale the same rectangle. The pulse moves between 1
// and 1.05, so it starts only once the scale is 1: at once with `immediately`, otherwise after the
// pop from 0 to 1.2 in 0.35 s and back to 1 in 0.2 s.
void UIMainMenu::ShowTapToPlay(bool immediately) {
    if (!tapToPlayRect) return;
    TweenExtensions::KillActive(tapToPlayPingPong_);
    TweenExtensions::KillActive(tapToPlayCase_);
    Transform& t = tapToPlayRect->transform();
    Handle<UIMainMenu> self(this);
    auto pulse = [self] {
        if (self) StartPulse(self->tapToPlayRect, self->tapToPlayPingPong_);
    };
    if (immediately) {
        t.SetLocalScale({1, 1, 1});
        pulse();
        return;
    }
    t.SetLocalScale({0, 0, 0});
    tapToPlayCase_ = TransformTweenCases::DOPushScale(t, 1.2f, 1.0f, 0.35f, 0.2f, Ease::Type::CubicOut,
                                                      Ease::Type::CubicIn)
                         ->OnComplete(pulse);
}

void UIMainMenu::HideTapToPlayButton(bool immediately) {
    if (!tapToPlayRect) return;
    // The pulse doesn't end by itself and would fight the shrink below over the same scale. A pop
    // still running is stopped too, so its completion can't start a new pulse.
    TweenExtensions::KillActive(tapToPlayPingPong_);
    TweenExtensions::KillActive(tapToPlayCase_);
    if (immediately) {
        tapToPlayRect->transform().SetLocalScale({0, 0, 0});
        return;
    }
    tapToPlayCase_ = TransformTweenCases::DOScale(tapToPlayRect->transform(), 0.0f, 0.3f)
                         ->SetEasing(Ease::Type::CubicIn);
}

void UIMainMenu::PlayButton() {
    PageCommon::ButtonSound();
    // The play button means the furthest level reached, while a map node passes its own id.
    OnPlayTriggered(LevelController::MaxReachedLevelIndex());
}

void UIMainMenu::OnPlayTriggered(int levelId) {
    if (starting_ || !IsPageDisplayed()) return;
    if (LivesManager::Lives() <= 0) {
        // With no lives and no panel to offer some, the tap starts nothing.
        if (!addLivesPanel) return;
        Handle<UIMainMenu> self(this);
        // The callback keeps the id, so gaining a life leads straight on to the level that was
        // tapped. If the panel closes without success, the menu just stays as it was.
        addLivesPanel->Show([self, levelId](bool success) {
            if (success && self) self->StartLevel(levelId);
        });
        return;
    }
    StartLevel(levelId);
}

void UIMainMenu::StartLevel(int levelId) {
    // The overlay needs a frame to cover the screen; a second tap in between starts nothing more.
    if (starting_) return;
    starting_ = true;
    Handle<UIMainMenu> self(this);
    // Beneath the cover the menu is switched off, the level loaded and the cover lifted, in that
    // order. The load doesn't need the menu, so it runs even if the page has gone.
    Overlay::Show(
        0.3f,
        [self, levelId] {
            if (self) UIController::DisablePage(self.Get());
            GameController::LoadLevel(levelId);
            Overlay::Hide(0.3f, {});
        },
        true);
    // The life is scheduled rather than spent at the tap. UIComplete::GoHome therefore settles one
    // that is still due before it gives a life back.
    LivesManager::RemoveLifeLater(LIFE_SPEND_DELAY);
}

void UIMainMenu::MoreGamesBtnFunc() {
    LinkOpener::Open(links.moreGames);
    PageCommon::ButtonSound();
}

void UIMainMenu::RateUsBtnFunc() {
    LinkOpener::Open(links.rateUs);
    PageCommon::ButtonSound();
}

void UIMainMenu::OnDestroy() {
    // The events are static and outlast this page, so the listeners are taken off here. The cases
    // below are killed because they move and scale rectangles of the menu or would still call back
    // after it.
    MapLevelBehavior::OnLevelClicked.Remove(mapClickToken_);
    UIController::PopupOpened.Remove(popupOpenedToken_);
    UIController::PopupClosed.Remove(popupClosedToken_);
    TweenExtensions::KillActive(sideButtonsDelay_);
    spinWheelSide.Kill();
    storeSide.Kill();
    TweenExtensions::KillActive(tapToPlayPingPong_);
    TweenExtensions::KillActive(tapToPlayCase_);
    TweenExtensions::KillActive(closeCase_);
}

}  // namespace Tallowick
