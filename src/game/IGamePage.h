// What the level flow asks of the game page. Until the page exists, DirectGamePage stands in: it has no
// transition to play, so the stage swap runs at once and levels still run.
#pragma once

#include <functional>

namespace Tallowick {

class IGamePage {
public:
    virtual ~IGamePage() = default;
    // Plays the stage-complete transition; onCovered runs while the screen is hidden.
    virtual void ShowStageComplete(std::function<void()> onCovered) = 0;
    virtual void SetLevelNumber(int number) = 0;
    virtual void CreateStageIndicators(int count) = 0;
    virtual void SetActiveStage(int index) = 0;
    virtual void ShowNoMoreMovesIndicator() = 0;
    virtual void HideNoMoreMovesIndicator(bool instantly) = 0;
};

class DirectGamePage final : public IGamePage {
public:
    void ShowStageComplete(std::function<void()> onCovered) override {
        if (onCovered) onCovered();
    }
    void SetLevelNumber(int number) override { levelNumber = number; }
    void CreateStageIndicators(int count) override { stageCount = count; }
    void SetActiveStage(int index) override { activeStage = index; }
    void ShowNoMoreMovesIndicator() override { noMoreMovesShown = true; }
    void HideNoMoreMovesIndicator(bool /*instantly*/) override { noMoreMovesShown = false; }

    int levelNumber = 0;
    int stageCount = 0;
    int activeStage = 0;
    bool noMoreMovesShown = false;
};

}  // namespace Tallowick
