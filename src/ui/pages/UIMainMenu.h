// The page at start and after a level: coins, lives, the play button for the highest level reached, and
// the two store links. Play starts the level under the transition overlay and spends a life two seconds
// later; with no life left the add-lives popup opens instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/tween/Ease.h"
#include "framework/tween/TweenCase.h"
#include "ui/UIPage.h"
#include "ui/UIScaleAnimation.h"

namespace Platform {
class Button;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class AddLivesPanel;
class CurrencyUIPanelSimple;
class FortuneSpinWheelController;
class LivesIndicator;
class IPopupWindow;

struct MenuLinks {
    static constexpr const char* FILE_NAME = "menu.json";
    std::string moreGames;
    std::string rateUs;
    // Throws ContentError naming the file and the field; a missing file leaves both empty.
    static MenuLinks Load(const std::string& fileName);
};

// A side button that slides in from beyond the screen edge and back out; a slide still running is left
// to finish.
struct UIMainMenuButton {
    Platform::RectTransform* rect = nullptr;
    float showHideDuration = 0.35f;
    float savedRectPosX = 0;
    float rectXPosBehindOfTheScreen = 0;
    TweenCaseRef showHideCase;

    void Init(float hiddenX);
    void Show(bool immediately);
    void Hide(bool immediately);
    void Kill();

private:
    void Slide(float from, float to, Ease::Type easing);
};

class UIMainMenu : public UIPage {
public:
    static constexpr float LIFE_SPEND_DELAY = 2.0f;

    Platform::RectTransform* safeAreaRectTransform = nullptr;
    Platform::Button* playButton = nullptr;
    Platform::Text* playButtonText = nullptr;
    Platform::RectTransform* tapToPlayRect = nullptr;
    UIScaleAnimation coinsLabelScalable;
    CurrencyUIPanelSimple* coinsPanel = nullptr;
    UIScaleAnimation livesIndicatorScalable;
    LivesIndicator* livesIndicator = nullptr;
    AddLivesPanel* addLivesPanel = nullptr;
    Platform::Button* moreGamesButton = nullptr;
    Platform::Button* rateUsButton = nullptr;
    Platform::Button* settingsButton = nullptr;
    MenuLinks links;
    // Opens the settings page (set where the pages are put together).
    std::function<void()> settingsOpener;
    Platform::Button* storeButton = nullptr;
    // Opens the skin store, likewise.
    std::function<void()> storeOpener;
    // The side buttons (fortune wheel at the left edge, skin store at the right) slide in as the menu shows;
    // the hidden x of each is beyond its edge.
    Platform::Button* spinWheelButton = nullptr;
    UIMainMenuButton spinWheelSide, storeSide;
    float spinWheelHiddenX = -200, storeHiddenX = 200;
    FortuneSpinWheelController* spinWheelScreen = nullptr;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(TweenCase::Callback onHidden) override;
    std::string PageName() const override { return "menu"; }

    void ShowTapToPlay(bool immediately);
    void HideTapToPlayButton(bool immediately);
    void PlayButton();
    void OnPlayTriggered(int levelId);
    void OnLevelOnMapSelected(int levelId);
    void SpinWheelPanel();
    // The map scrolls only while nothing lies over it: no other page, no popup, no wheel, no level starting.
    bool MapMayScroll() const;

    void Update(float dt) override;
    void MoreGamesBtnFunc();
    void RateUsBtnFunc();

protected:
    void OnDestroy() override;

private:
    void StartLevel(int levelId);
    bool starting_ = false;
    TweenCaseRef tapToPlayPingPong_, tapToPlayCase_, closeCase_, sideButtonsDelay_;
    std::vector<const IPopupWindow*> openPopups_;
    uint64_t mapClickToken_ = 0, popupOpenedToken_ = 0, popupClosedToken_ = 0;
};

}  // namespace Tallowick
