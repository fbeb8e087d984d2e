// The one-time tutorial of a power-up, on the level where it unlocks: one free use, its button lifted over
// the dim with the hand and a message, done once the power-up has been used. Targeted kinds (a plank, a
// spot, a screw) take a second step while selected; the timer is used by its press alone.
#pragma once

#include <string>

#include "framework/utils/Callbacks.h"
#include "leveldata/PUType.h"
#include "platform/core/Math.h"
#include "tutorials/BaseTutorial.h"

namespace Platform {
class RectTransform;
}

namespace Tallowick {

class PUBehavior;
class UIGame;

class PUTutorial : public BaseTutorial {
public:
    static constexpr int FONT_SIZE = 52;
    static constexpr float FIRST_MESSAGE_OFFSET = 6.0f;  // above the button
    static constexpr float SECOND_MESSAGE_HEIGHT = 5.2f;

    enum class Step { Waiting, Highlighted, Selected, Finished };

    const PUType POWER_UP_TYPE;
    const bool targeted;
    Platform::Color textHighlightColor{1, 0, 0, 1};
    std::string firstMessage;
    std::string secondMessage;
    UIGame* gameUI = nullptr;

    PUTutorial(PUType type, TutorialID id, bool isTargeted, std::string first, std::string second);

    void Init() override;
    void StartTutorial() override;
    void Unload() override;

    Step CurrentStep() const { return step_; }
    Platform::RectTransform* Button() const;

protected:
    void OnDestroy() override;

private:
    void Highlight();
    void OnSelectStateChanged(bool selected);
    void OnUsed(PUType type);
    void OnLevelLeft();
    // Gives the stock back and stops listening; `completed`: the player used it.
    void End(bool completed);
    void Detach();
    void ShowMessage(const std::string& text, float worldY);

    Step step_ = Step::Waiting;
    bool isPUUsed = false;
    PUBehavior* behavior_ = nullptr;
    MulticastCallback<PUType>::Token unlockedToken_ = 0, usedToken_ = 0;
    SimpleBoolCallback::Token selectToken_ = 0;
    SimpleCallback::Token leftToken_ = 0;
};

struct PURemovePlankTutorial final : PUTutorial {
    PURemovePlankTutorial()
        : PUTutorial(PUType::DestroyPlank, TutorialID::PURemovePlank, true,
                     "Use this booster to<br><color={0}>remove</color> a plank from the board.",
                     "<color={0}>Tap</color> on plank to remove it!") {}
};
struct PUExtraHoleTutorial final : PUTutorial {
    PUExtraHoleTutorial()
        : PUTutorial(PUType::AddExtraHole, TutorialID::PUExtraHole, true,
                     "Use this booster to<br><color={0}>add</color> a new hole in the board.",
                     "<color={0}>Tap</color> on the board<br>to add a hole!") {}
};
struct PURemoveScrewTutorial final : PUTutorial {
    PURemoveScrewTutorial()
        : PUTutorial(PUType::RemoveScrew, TutorialID::PURemoveScrew, true,
                     "Use this booster to<br><color={0}>remove</color> a screw.",
                     "<color={0}>Tap</color> on the screw to remove it!") {}
};
struct PUTimerTutorial final : PUTutorial {
    PUTimerTutorial()
        : PUTutorial(PUType::Timer, TutorialID::PUTimer, false, "Use this booster to<br>freeze the timer.", "") {}
};

}  // namespace Tallowick
