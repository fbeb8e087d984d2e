// The page at start and after a level: coins, lives, the play button for the highest level reached, and
// the two store links. Play starts the level under the transition overlay and spends a life two seconds
// later; with no life left the add-lives popup opens instead.
#pragma once

#include <functional>
#include <string>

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
class LivesIndicator;

struct MenuLinks {
    static constexpr const char* FILE_NAME = "menu.json";
    std::string moreGames;
    std::string rateUs;
    // Throws ContentError naming the file and the field; a missing file leaves both empty.
    static MenuLinks Load(const std::string& fileName);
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

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(TweenCase::Callback onHidden) override;
    std::string PageName() const override { return "menu"; }

    void ShowTapToPlay(bool immediately);
    void HideTapToPlayButton(bool immediately);
    void PlayButton();
    void OnPlayTriggered(int levelId);
    void MoreGamesBtnFunc();
    void RateUsBtnFunc();

protected:
    void OnDestroy() override;

private:
    void StartLevel(int levelId);
    bool starting_ = false;
    TweenCaseRef tapToPlayPingPong_, tapToPlayCase_, closeCase_;
};

}  // namespace Tallowick
