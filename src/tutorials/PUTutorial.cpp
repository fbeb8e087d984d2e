/*
 * Runs the one-time tutorial of a power-up as a small state machine over a saved record. Init
 * settles a record that is finished or was cut short, and otherwise listens for the unlock, which
 * passes the tutorial to TutorialController::StartWhenFree. StartTutorial keeps the player's stock
 * in the record, sets the amount to one free use and lights the button. Targeted kinds then move
 * between the highlighted and the selected step as the power-up is picked and dropped. Being used
 * and leaving the level both go through End, which gives the stock back and finishes the record.
 */
#include "tutorials/PUTutorial.h"

#include "framework/audio/AudioController.h"
#include "framework/particles/ParticlesController.h"
#include "framework/save/SaveController.h"
#include "framework/utils/Events.h"
#include "game/LevelController.h"
#include "game/timer/LevelTimer.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "powerups/PUController.h"
#include "powerups/PUUIBehavior.h"
#include "powerups/PUUIController.h"
#include "tutorials/TutorialCanvasController.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialEvents.h"
#include "tutorials/TutorialSupport.h"
#include "tutorials/TutorialText.h"
#include "ui/game/TimerVisualiser.h"
#include "ui/game/UIGame.h"

namespace Tallowick {

using namespace Platform;

PUTutorial::PUTutorial(PUType type, TutorialID id, bool isTargeted, std::string first, std::string second)
    : POWER_UP_TYPE(type), targeted(isTargeted), firstMessage(std::move(first)), secondMessage(std::move(second)) {
    tutorialId = id;
    autoInitialise = true;
}

void PUTutorial::Init() {
    // A second pass would add another unlock listener and lose the token of the first.
    if (isInitialised) return;
    if (!InitBase()) return;
    if (!gameUI) gameUI = TutorialSupport::GamePage();
    if (saveData->isFinished) {
        step_ = Step::Finished;
        return;
    }
    // The app went down while this ran (or while it waited for another): the unlock is not shown again,
    // so it is done, and the stock the free use replaced comes back.
    PUBehavior* behavior = PUController::GetPowerUpBehavior(POWER_UP_TYPE);
    if (saveData->isActive || (behavior && behavior->Settings().IsUnlocked())) {
        // With 3 in stock, StartTutorial saved progress 3 and set the amount to 1; if the app
        // stopped there, isActive is still true here and the amount goes back to 3. An unlocked
        // power-up whose record is not active keeps its stock untouched.
        if (saveData->isActive) PUController::SetPowerUpAmount(POWER_UP_TYPE, saveData->progress);
        saveData->isActive = false;
        FinishTutorial();
        step_ = Step::Finished;
        return;
    }
    // Tutorials switched off in the game settings: none of them runs (nor is any marked done).
    if (!GameData::Current().ShowTutorial()) return;
    unlockedToken_ = PUController::Unlocked().Add([this](PUType type) {
        if (type == POWER_UP_TYPE) TutorialController::StartWhenFree(*this);
    });
}

RectTransform* PUTutorial::Button() const {
    PUUIController* panel = PUController::PowerUpsUIController();
    PUUIBehavior* ui = panel ? panel->GetPanel(POWER_UP_TYPE) : nullptr;
    // The whole button with its badge; its placeholder keeps the row's gap.
    return ui ? ui->gameObject().GetComponent<RectTransform>() : nullptr;
}

void PUTutorial::StartTutorial() {
    if (!isInitialised) Init();
    // TutorialEnded is reported even when nothing starts, so the controller is told either way; no
    // Ended event goes out here.
    if (!saveData || saveData->isFinished || step_ != Step::Waiting) {
        TutorialController::TutorialEnded(*this);
        return;
    }
    behavior_ = PUController::GetPowerUpBehavior(POWER_UP_TYPE);
    RectTransform* button = Button();
    // Tested before the stock is touched, so a skip has nothing to give back. The skipped tutorial
    // still counts as finished.
    if (!behavior_ || !button || !button->gameObject().activeInHierarchy()) {
        Log::Warning("[Tutorial]: the {} button is not on screen; its tutorial is skipped.", ToString(POWER_UP_TYPE));
        FinishTutorial();
        step_ = Step::Finished;
        TutorialController::TutorialEnded(*this);
        Events<TutorialEvent::Ended>::Raise({tutorialId, false});
        return;
    }
    isPUUsed = false;
    leftToken_ = LevelController::LevelLeft().Add([this] { OnLevelLeft(); });
    if (targeted) {
        if (LevelTimer* timer = LevelController::Countdown()) TutorialSupport::HoldTimer(*timer);
        if (gameUI && gameUI->GameplayTimer()) gameUI->GameplayTimer()->Hide();
    }
    // The free use replaces the stock for a moment; the stock is kept in the record until it comes back.
    saveData->progress = PUController::Amount(POWER_UP_TYPE);
    // isActive marks progress as a stock to be given back, which End and Init both rely on. The
    // amount has to be read before it is set to 1, or the player's own number would be lost.
    saveData->isActive = true;
    SaveController::MarkAsSaveIsRequired();
    PUController::SetPowerUpAmount(POWER_UP_TYPE, 1);
    if (targeted)
        selectToken_ = behavior_->SelectStateChanged().Add([this](bool selected) { OnSelectStateChanged(selected); });
    else
        usedToken_ = PUController::Used().Add([this](PUType type) { OnUsed(type); });
    Highlight();
    Events<TutorialEvent::Started>::Raise({tutorialId});
}

void PUTutorial::ShowMessage(const std::string& text, float worldY) {
    if (!gameUI) return;
    gameUI->GetMessageBox().Activate(TutorialText::Format(text, textHighlightColor), {0, worldY, 0}, FONT_SIZE);
}

void PUTutorial::Highlight() {
    RectTransform* button = Button();
    if (!button) return;
    step_ = Step::Highlighted;
    // Brings the layout up to date before the button's bounds are read; the message and the hand
    // are both placed from them.
    CanvasSystem::UpdateLayout();
    const Rect r = button->ScreenBounds();
    const Vector3 centre = TutorialCanvasController::ScreenToWorld({r.x + r.width / 2, r.y + r.height / 2});
    ShowMessage(firstMessage, centre.y + FIRST_MESSAGE_OFFSET);
    if (gameUI && gameUI->GetMessageBox().rectTransform)
        TutorialCanvasController::ActivateTutorialCanvas(*gameUI->GetMessageBox().rectTransform, false, false);
    TutorialCanvasController::ActivateTutorialCanvas(*button, true, true);
    // The hand points down at the button's top edge.
    TutorialCanvasController::ActivatePointer(TutorialCanvasController::ScreenToWorld({r.x + r.width / 2, r.y + r.height}),
                                              TutorialCanvasController::POINTER_SHOW_PU);
}

void PUTutorial::OnSelectStateChanged(bool selected) {
    // Once the use has counted, a later deselect must not light the button again.
    if (isPUUsed) return;
    if (selected) {
        step_ = Step::Selected;
        TutorialCanvasController::ResetTutorialCanvas();
        TutorialCanvasController::ResetPointer();
        ShowMessage(secondMessage, SECOND_MESSAGE_HEIGHT);
        if (!usedToken_) usedToken_ = PUController::Used().Add([this](PUType type) { OnUsed(type); });
        return;
    }
    // Deselected without a use: a tap that missed, or the button again.
    PUController::Used().Remove(usedToken_);
    // Zero means not listening, which the test on the next selection needs in order to subscribe
    // again.
    usedToken_ = 0;
    Highlight();
}

void PUTutorial::OnUsed(PUType type) {
    if (type != POWER_UP_TYPE || isPUUsed) return;
    isPUUsed = true;
    AudioController::PlaySound(AudioController::AudioClips().tutorialComplete, 1);
    ParticlesController::PlayParticle("Tutorial Complete");
    End(true);
}

void PUTutorial::OnLevelLeft() {
    if (step_ == Step::Finished || step_ == Step::Waiting) return;
    // Not offered again; the stock is the player's own again.
    End(false);
}

void PUTutorial::End(bool completed) {
    // Listeners go first, so that restoring the stock and finishing cannot call back into this
    // tutorial.
    Detach();
    if (gameUI) gameUI->GetMessageBox().Disable();
    TutorialCanvasController::ResetTutorialCanvas();
    TutorialCanvasController::ResetPointer();
    if (saveData && saveData->isActive) {
        // Overwrites whatever the free use left, so the use costs nothing: a stock of 3 is 3
        // again.
        PUController::SetPowerUpAmount(POWER_UP_TYPE, saveData->progress);
        saveData->isActive = false;
    }
    FinishTutorial();
    step_ = Step::Finished;
    TutorialController::TutorialEnded(*this);
    Events<TutorialEvent::Ended>::Raise({tutorialId, completed});
}

void PUTutorial::Detach() {
    PUController::Unlocked().Remove(unlockedToken_);
    PUController::Used().Remove(usedToken_);
    LevelController::LevelLeft().Remove(leftToken_);
    // behavior_ may be out of date by now, so it is only compared, and used just when the
    // controller still hands out the same one.
    if (behavior_ && PUController::GetPowerUpBehavior(POWER_UP_TYPE) == behavior_)
        behavior_->SelectStateChanged().Remove(selectToken_);
    unlockedToken_ = usedToken_ = leftToken_ = selectToken_ = 0;
    behavior_ = nullptr;
}

// A record that is still active is left that way; the next Init restores the stock and finishes
// it.
void PUTutorial::Unload() {
    Detach();
    saveData = nullptr;
    isInitialised = false;
    step_ = Step::Waiting;
}

void PUTutorial::OnDestroy() {
    Detach();
}

}  // namespace Tallowick
