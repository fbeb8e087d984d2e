/*
 * Leads the player through one move on the first level that loads: lift a screw, then put it into
 * a free base hole. StartTutorial waits for the level, and OnLevelLoaded picks the pieces, holds
 * the timer and hooks up taps and events. Selecting and deselecting the screw switch between the
 * two hints, and the finished move leads to Complete. Runs close through End, which relies on
 * step_ to know what is on screen.
 */
#include "tutorials/FirstLevelTutorial.h"

#include <algorithm>

#include "board/BaseHoleBehavior.h"
#include "board/BoardEvents.h"
#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "framework/audio/AudioController.h"
#include "framework/particles/ParticlesController.h"
#include "framework/utils/Events.h"
#include "game/LevelController.h"
#include "game/timer/LevelTimer.h"
#include "platform/core/GameObject.h"
#include "platform/util/Log.h"
#include "tutorials/TutorialCanvasController.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialEvents.h"
#include "tutorials/TutorialSupport.h"
#include "tutorials/TutorialText.h"
#include "ui/game/UIGame.h"

namespace Tallowick {

using namespace Platform;

namespace {
bool Alive(Component* c) {
    return c && c->gameObject().activeInHierarchy();
}

// Still a piece of the stage on the board (pooled pieces outlive their stage).
template <class T>
bool OnBoard(T* piece, const std::vector<T*>& pieces) {
    return Alive(piece) && std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
}
}  // namespace

// taps_ gets its owner here, before OnLevelLoaded registers it, because TakeTap and TakeMove read
// the pieces through it. A gameUI set beforehand is kept.
void FirstLevelTutorial::Init() {
    if (isInitialised) return;
    InitBase();
    if (!gameUI) gameUI = TutorialSupport::GamePage();
    taps_.owner = this;
}

// Only arms the tutorial. A repeated call does nothing while a run is under way; after End(false)
// the step is NotStarted again and a new call works.
void FirstLevelTutorial::StartTutorial() {
    if (!isInitialised) Init();
    if (IsFinished() || step_ != Step::NotStarted) return;
    step_ = Step::WaitingForLevel;
    loadedToken_ = LevelController::LevelLoaded().Add([this] { OnLevelLoaded(); });
}

void FirstLevelTutorial::OnLevelLoaded() {
    LevelController::LevelLoaded().Remove(loadedToken_);
    loadedToken_ = 0;
    StageLoader* loader = LevelController::GetStageLoader();
    ScrewBehavior* screw = loader && !loader->Screws().empty() ? loader->Screws().front() : nullptr;
    // The screw's own base hole and the first free one, wherever level 1 puts them.
    BaseHoleBehavior* bottom = nullptr;
    BaseHoleBehavior* top = nullptr;
    // If several connected holes are base holes, the last one wins; other kinds of hole fail the
    // cast and are passed over.
    if (screw)
        for (HoleBehavior* h : screw->ConnectedHoles())
            if (auto* b = dynamic_cast<BaseHoleBehavior*>(h)) bottom = b;
    if (loader)
        for (BaseHoleBehavior* b : loader->BaseHoles())
            if (b && b != bottom && !b->IsActive()) {
                top = b;
                break;
            }
    if (!screw || !bottom || !top) {
        Log::Warning("[Tutorial]: level {} has no screw with a free base hole to move it to; the first-level "
                     "tutorial is skipped.",
                     LevelController::DisplayedLevelIndex() + 1);
        // Marks the tutorial finished so that it is not started again, while the event carries
        // false because the player did not complete it.
        End(true);
        Events<TutorialEvent::Ended>::Raise({tutorialId, false});
        return;
    }
    screw_ = screw;
    bottomHole_ = bottom;
    topHole_ = top;

    if (LevelTimer* timer = LevelController::Countdown()) TutorialSupport::HoldTimer(*timer);
    if (gameUI) gameUI->ActivateTutorial();
    RaycastController::AddInterceptor(taps_, TapOrder::Tutorial);
    leftToken_ = LevelController::LevelLeft().Add([this] {
        // Left before the move (quit, replay): nothing stays on screen; the next launch starts it afresh.
        if (step_ != Step::LiftScrew && step_ != Step::PlaceScrew) return;
        End(false);
        Events<TutorialEvent::Ended>::Raise({tutorialId, false});
    });
    // The move itself, not the hole going empty: a stage taken down empties the hole too.
    movedToken_ = Events<BoardEvent::ScrewMoved>::Subscribe([this](const BoardEvent::ScrewMoved& e) {
        BaseHoleBehavior* b = bottomHole_.Get();
        // The move counts only if it leaves the start hole empty, so a screw put back there does
        // not complete the tutorial.
        if (e.screw == screw_.Get() && b && !b->IsActive()) Complete();
    });
    selectedToken_ = screw->Selected().Add([this] { ShowPlaceStep(); });
    deselectedToken_ = screw->Deselected().Add([this] {
        if (step_ == Step::PlaceScrew) ShowLiftStep();
    });
    ShowLiftStep();
    Events<TutorialEvent::Started>::Raise({tutorialId});
}

// Keeps the world height and the matching screen height of the message, which Update hands to
// KeepMessageAt.
void FirstLevelTutorial::ShowMessage(const std::string& text, Vector3 at) {
    if (!gameUI) return;
    gameUI->GetMessageBox().Activate(TutorialText::Format(text, textHighlightColor), at, FONT_SIZE);
    messageY_ = at.y;
    messageShownAt_ = TutorialCanvasController::WorldToScreen(at).y;
}

void FirstLevelTutorial::ShowLiftStep() {
    BaseHoleBehavior* bottom = bottomHole_.Get();
    if (!bottom) return;
    step_ = Step::LiftScrew;
    const Vector3 at = bottom->Position();
    ShowMessage(firstMessage, {at.x, at.y + FIRST_MESSAGE_OFFSET, at.z});
    TutorialCanvasController::ActivatePointer(at, TutorialCanvasController::POINTER_DEFAULT);
    if (ScrewBehavior* s = screw_.Get()) s->Highlight();
}

void FirstLevelTutorial::ShowPlaceStep() {
    BaseHoleBehavior* top = topHole_.Get();
    if (!top || step_ == Step::Finished) return;
    step_ = Step::PlaceScrew;
    const Vector3 at = top->Position();
    ShowMessage(secondMessage, {at.x, at.y + SECOND_MESSAGE_OFFSET, at.z});
    TutorialCanvasController::ActivatePointer(at, TutorialCanvasController::POINTER_DEFAULT);
    if (ScrewBehavior* s = screw_.Get()) s->Unhighlight();
}

void FirstLevelTutorial::Complete() {
    if (step_ != Step::LiftScrew && step_ != Step::PlaceScrew) return;
    AudioController::PlaySound(AudioController::AudioClips().tutorialComplete, 1);
    ParticlesController::PlayParticle("Tutorial Complete");
    // Comes before the event, so listeners find the run already closed and detached.
    End(true);
    Events<TutorialEvent::Ended>::Raise({tutorialId, true});
}

// Called from End, Unload and OnDestroy, at times with only some listeners attached, so tokens may
// be 0 here. It needs screw_ still set, which is why End clears the pieces afterwards.
void FirstLevelTutorial::Detach() {
    LevelController::LevelLoaded().Remove(loadedToken_);
    LevelController::LevelLeft().Remove(leftToken_);
    Events<BoardEvent::ScrewMoved>::Unsubscribe(movedToken_);
    if (ScrewBehavior* s = screw_.Get()) {
        s->Selected().Remove(selectedToken_);
        s->Deselected().Remove(deselectedToken_);
    }
    loadedToken_ = leftToken_ = selectedToken_ = deselectedToken_ = 0;
    movedToken_ = 0;
    RaycastController::RemoveInterceptor(taps_);
}

// Callers raise Ended themselves afterwards, with their own flag. shown is worked out before step_
// changes: a run that ends in OnLevelLoaded has no message or pointer to take down.
void FirstLevelTutorial::End(bool finished) {
    const bool shown = step_ == Step::LiftScrew || step_ == Step::PlaceScrew;
    if (ScrewBehavior* s = screw_.Get(); s && shown) s->Unhighlight();
    Detach();
    if (shown) {
        if (gameUI) gameUI->GetMessageBox().Disable();
        TutorialCanvasController::ResetPointer();
    }
    screw_ = nullptr;
    bottomHole_ = topHole_ = nullptr;
    step_ = finished ? Step::Finished : Step::NotStarted;
    if (finished) FinishTutorial();
    TutorialController::TutorialEnded(*this);
}

// Moves step_ as well, so a finish that does not come through End still stops Update and the
// hints.
void FirstLevelTutorial::FinishTutorial() {
    BaseTutorial::FinishTutorial();
    step_ = Step::Finished;
}

void FirstLevelTutorial::Update(float /*dt*/) {
    if (step_ != Step::LiftScrew && step_ != Step::PlaceScrew) return;
    // Another tap or a changed level can take the pieces away; the guide must not hold the board then.
    StageLoader* loader = LevelController::GetStageLoader();
    const bool present = loader && loader->StageLoaded() && OnBoard(screw_.Get(), loader->Screws()) &&
                         OnBoard(bottomHole_.Get(), loader->BaseHoles()) &&
                         OnBoard(topHole_.Get(), loader->BaseHoles());
    if (!present) {
        Log::Warning("[Tutorial]: the screw or hole the first-level tutorial points at is gone; it ends.");
        End(false);
        Events<TutorialEvent::Ended>::Raise({tutorialId, false});
        return;
    }
    if (gameUI) messageShownAt_ = TutorialSupport::KeepMessageAt(gameUI->GetMessageBox(), messageY_, messageShownAt_);
}

void FirstLevelTutorial::Unload() {
    // The scene is going: the page, the pieces and the record may be gone before this.
    Detach();
    step_ = Step::NotStarted;
    saveData = nullptr;
    isInitialised = false;
}

// The listeners capture this and the interceptor is a member, so both must be let go before the
// object is gone.
void FirstLevelTutorial::OnDestroy() {
    Detach();
}

// True holds the tap back from the board. With the screw gone the pointer is null, so every piece
// is held back.
bool FirstLevelTutorial::Taps::TakeTap(IClickableObject& piece, Vector3 /*at*/) {
    // Only the screw: to lift it, or to put it back.
    return &piece != static_cast<IClickableObject*>(owner->screw_.Get());
}

// The first base hole in the list decides: false for the start or target hole, which lets the move
// through, true for another one. A list without a base hole is held back.
bool FirstLevelTutorial::Taps::TakeMove(const std::vector<IClickableObject*>& pieces) {
    for (IClickableObject* piece : pieces)
        if (auto* hole = dynamic_cast<BaseHoleBehavior*>(piece))
            return hole != owner->topHole_.Get() && hole != owner->bottomHole_.Get();
    return true;
}

}  // namespace Tallowick
