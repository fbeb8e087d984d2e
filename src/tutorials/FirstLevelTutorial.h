// The first move on the first level: tap the screw to lift it, then the free hole to screw it in there.
// While it runs the board takes only the shown taps.
#pragma once

#include <string>

#include "board/BoardEvents.h"
#include "board/ITapInterceptor.h"
#include "framework/utils/Callbacks.h"
#include "framework/utils/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "tutorials/BaseTutorial.h"

namespace Tallowick {

class BaseHoleBehavior;
class ScrewBehavior;
class UIGame;

class FirstLevelTutorial : public BaseTutorial {
public:
    static constexpr int FONT_SIZE = 52;
    static constexpr float FIRST_MESSAGE_OFFSET = -2.8f;  // below the screw's hole
    static constexpr float SECOND_MESSAGE_OFFSET = 2.4f;  // above the free hole

    enum class Step { NotStarted, WaitingForLevel, LiftScrew, PlaceScrew, Finished };

    Platform::Color textHighlightColor{1, 0, 0, 1};
    std::string firstMessage = "<color={0}>Tap</color> to unscrew!";
    std::string secondMessage = "<color={0}>Tap</color> to place screw!";
    UIGame* gameUI = nullptr;

    FirstLevelTutorial() { tutorialId = TutorialID::FirstLevel; }

    void Init() override;
    // Waits for the next level load, then shows the first step.
    void StartTutorial() override;
    void FinishTutorial() override;
    // Lets go of the level, the pieces and the record (the scene goes).
    void Unload() override;

    Step CurrentStep() const { return step_; }
    ScrewBehavior* Screw() const { return screw_.Get(); }
    BaseHoleBehavior* BottomHole() const { return bottomHole_.Get(); }
    BaseHoleBehavior* TopHole() const { return topHole_.Get(); }

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    struct Taps final : ITapInterceptor {
        FirstLevelTutorial* owner = nullptr;
        bool TakeTap(IClickableObject& piece, Platform::Vector3 at) override;
        bool TakeMove(const std::vector<IClickableObject*>& pieces) override;
    };

    void OnLevelLoaded();
    void ShowLiftStep();
    void ShowPlaceStep();
    void Complete();
    // Stops listening and guiding; finished says whether the record keeps it done.
    void End(bool finished);
    void Detach();
    void ShowMessage(const std::string& text, Platform::Vector3 at);

    Taps taps_;
    Step step_ = Step::NotStarted;
    Platform::Handle<ScrewBehavior> screw_;
    Platform::Handle<BaseHoleBehavior> bottomHole_, topHole_;
    SimpleCallback::Token loadedToken_ = 0, leftToken_ = 0, selectedToken_ = 0, deselectedToken_ = 0;
    Events<BoardEvent::ScrewMoved>::Token movedToken_ = 0;
    float messageY_ = 0, messageShownAt_ = 0;
};

}  // namespace Tallowick
