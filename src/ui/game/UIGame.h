// The page over the board while a level is played: coins, level label, stage row, countdown, the power-up
// row, exit and replay buttons, the no-moves indicator and the cover between stages. The level flow drives
// it through IGamePage.
#pragma once

#include <functional>
#include <string>

#include "framework/tween/TweenCase.h"
#include "game/IGamePage.h"
#include "ui/MessageBox.h"
#include "ui/UIFadeAnimation.h"
#include "ui/UIPage.h"
#include "ui/game/StagePanel.h"

namespace Platform {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Tallowick {

class CurrencyUIPanelSimple;
class ICoinBalance;
class PUUIController;
class StageCompletePopup;
class TimerVisualiser;
class UILevelNumberText;

class UIGame : public UIPage, public IGamePage {
public:
    static constexpr float BUTTON_FADE_DURATION = 0.4f;
    static constexpr float NO_MORE_MOVES_FADE_DURATION = 0.3f;

    // Set when the page is built.
    Platform::RectTransform* safeAreaRectTransform = nullptr;
    CurrencyUIPanelSimple* coinsPanel = nullptr;
    UILevelNumberText* levelNumberText = nullptr;
    StagePanel stagePanel;
    TimerVisualiser* gameplayTimer = nullptr;
    Platform::CanvasGroup* noMoreMovesIndicator = nullptr;
    Platform::Button* exitButton = nullptr;
    UIFadeAnimation exitButtonFadeAnimation;
    Platform::Button* replayButton = nullptr;
    UIFadeAnimation replayButtonFadeAnimation;
    PUUIController* powerUpsUIController = nullptr;
    StageCompletePopup* stageCompletePopup = nullptr;
    MessageBox messageBox;
    Platform::GameObject* devOverlay = nullptr;

    // Seams for the pages that do not exist yet. Unset, exit only logs and replay replays the level.
    std::function<void()> exitPopupOpener;
    std::function<void()> replayPopupOpener;
    // Where the coin pill reads the balance; null shows 0. Taken at Init.
    ICoinBalance* coinBalance = nullptr;

    TimerVisualiser* GameplayTimer() const { return gameplayTimer; }
    PUUIController* PowerUpsUIController() const { return powerUpsUIController; }
    MessageBox& GetMessageBox() { return messageBox; }
    const TweenCaseRef& noMoreMovesCase() const { return noMoreMovesCase_; }

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(TweenCase::Callback onHidden) override;
    std::string PageName() const override { return "game"; }

    // IGamePage.
    void ShowGamePage() override;
    void HideGamePage(std::function<void()> onHidden = {}) override;
    void UpdateLevelNumber(int levelNumber) override;
    void SpawnLevelStages(int stages) override;
    void SetActiveStage(int stageIndex) override;
    void ShowStageComplete(std::function<void()> onMaxFade) override;
    void ShowNoMoreMovesIndicator() override;
    void HideNoMoreMovesIndicator(bool instantly) override;

    // Returns every stage indicator to its pool.
    void HideLevelStages();
    void ShowExitPopUp();
    void ShowReplayPopup();
    // Strips the page down for the first-level tutorial.
    void ActivateTutorial();

    // The developer panel's actions; the panel itself is never shown to players.
    void ReloadDev();
    void HideDev();
    void OnLevelInputUpdatedDev(const std::string& newLevel);
    void PrevLevelDev();
    void NextLevelDev();

protected:
    void OnDestroy() override;

private:
    static void OpenLevelDev(int displayedIndex);
    TweenCaseRef noMoreMovesCase_;
};

}  // namespace Tallowick
