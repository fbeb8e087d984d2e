// What the level flow asks of the game page. The page itself lives with the other pages and depends on the
// game flow, so the flow sees it only through this. DirectGamePage stands in where there is no page (tests,
// a stage opened on its own): it has no transition to play, so the stage swap runs at once.
#pragma once

#include <functional>

namespace Tallowick {

class IGamePage {
public:
    virtual ~IGamePage() = default;
    // The game controller brings the page up with a level and takes it down when the level ends.
    virtual void ShowGamePage() = 0;
    // onHidden runs once the page has finished hiding.
    virtual void HideGamePage(std::function<void()> onHidden = {}) = 0;
    // 1-based.
    virtual void UpdateLevelNumber(int levelNumber) = 0;
    virtual void SpawnLevelStages(int stages) = 0;
    virtual void SetActiveStage(int stageIndex) = 0;
    // Plays the stage-complete transition; onMaxFade runs while the screen is covered.
    virtual void ShowStageComplete(std::function<void()> onMaxFade) = 0;
    virtual void ShowNoMoreMovesIndicator() = 0;
    virtual void HideNoMoreMovesIndicator(bool instantly) = 0;
};

class DirectGamePage final : public IGamePage {
public:
    void ShowGamePage() override { shown = true; }
    void HideGamePage(std::function<void()> onHidden = {}) override {
        shown = false;
        if (onHidden) onHidden();
    }
    void UpdateLevelNumber(int number) override { levelNumber = number; }
    void SpawnLevelStages(int count) override { stageCount = count; }
    void SetActiveStage(int index) override { activeStage = index; }
    void ShowStageComplete(std::function<void()> onMaxFade) override {
        if (onMaxFade) onMaxFade();
    }
    void ShowNoMoreMovesIndicator() override { noMoreMovesShown = true; }
    void HideNoMoreMovesIndicator(bool /*instantly*/) override { noMoreMovesShown = false; }

    bool shown = false;
    int levelNumber = 0;
    int stageCount = 0;
    int activeStage = 0;
    bool noMoreMovesShown = false;
};

}  // namespace Tallowick
