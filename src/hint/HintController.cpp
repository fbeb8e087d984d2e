/*
 * Carries a hint from the press to the move on the board. A press either shows the remembered move
 * again or, when the price can be met, starts a wait that Update turns into a search once the
 * board is still. Update then polls the search, and OnAnswer checks the move against the live
 * board, takes the price and shows it. Level, screw and power-up events drop whatever is under
 * way, so an answer is not shown on a board that has moved on. Init has to run before a press can
 * do anything, since it brings the search and connects the button.
 */
#include "hint/HintController.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "board/BaseHoleBehavior.h"
#include "board/BoardEvents.h"
#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "boardsim/BoardRules.h"
#include "boardsim/BoardSearch.h"
#include "boardsim/BoardSnapshot.h"
#include "economy/CurrenciesController.h"
#include "framework/audio/AudioController.h"
#include "framework/tween/TransformTweenCases.h"
#include "game/LevelController.h"
#include "hint/HintEvents.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "powerups/PUEvents.h"
#include "powerups/PUUIController.h"
#include "powerups/PUUIPopups.h"
#include "tutorials/TutorialCanvasController.h"
#include "tutorials/TutorialController.h"
#include "ui/game/StageCompletePopup.h"
#include "ui/game/UIGame.h"

namespace Tallowick {

using namespace Platform;

namespace {
// Set by Init rather than by Build, so a controller that was built but not initialised is not
// found through Instance.
HintController* instance = nullptr;
bool framesWait = false;

void SetActive(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// Finds the screw by asking each one for its holes. Screws in flight are skipped, so null means
// that no screw at rest stands in this hole.
ScrewBehavior* ScrewIn(const StageLoader& board, const HoleBehavior* hole) {
    for (ScrewBehavior* screw : board.Screws()) {
        if (!screw || screw->IsFlying()) continue;
        for (HoleBehavior* h : screw->ConnectedHoles())
            if (h == hole) return screw;
    }
    return nullptr;
}
}  // namespace

const char* const HintController::NO_WAY_OUT_TITLE = "No way out";

void HintController::SetFramesWaitForAnswers(bool wait) {
    framesWait = wait;
}

HintController* HintController::Instance() {
    return instance;
}

// May be called again on the same controller: the old search is cancelled before it is replaced,
// the click listeners are cleared so that one press does not count twice, and Subscribe does
// nothing the second time.
void HintController::Init(HintSettings settings, std::unique_ptr<IHintSearch> search) {
    instance = this;
    settings_ = std::move(settings);
    if (search_) search_->Cancel();
    search_ = std::move(search);
    freeLeft_ = settings_.freePerLevel;
    if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnButtonClicked(); });
    }
    Subscribe();
    RefreshButton();
}

void HintController::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    levelLoaded_ = LevelController::LevelLoaded().Add([this] {
        // Free hints are renewed per level load, not per stage, and the remembered move goes with
        // the old level.
        freeLeft_ = settings_.freePerLevel;
        last_.reset();
        OnBoardChanged();
    });
    levelLeft_ = LevelController::LevelLeft().Add([this] { OnBoardChanged(); });
    stageCompleted_ = LevelController::StageCompleted().Add([this] { OnBoardChanged(); });
    screwMoved_ = Events<BoardEvent::ScrewMoved>::Subscribe([this](const auto&) {
        sinceMove_ = 0;
        OnBoardChanged();
    });
    plankLeft_ = Events<BoardEvent::PlankLeft>::Subscribe([this](const auto&) {
        // A plank falling from a move already shown changes nothing the player sees; a search
        // started on the board before it is out of date and begins again once the board is still.
        if (search_ && search_->Searching()) {
            // Only the running search is given up, not the player's request: it goes back to
            // waiting, and SearchNow will record the board afresh. A move already on show is left
            // alone.
            search_->Cancel();
            waitingForRest_ = true;
            stillFrames_ = 0;
        }
    });
    powerUpUsed_ = Events<PowerUpEvent::Used>::Subscribe([this](const auto&) { OnBoardChanged(); });
}

void HintController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    LevelController::LevelLoaded().Remove(levelLoaded_);
    LevelController::LevelLeft().Remove(levelLeft_);
    LevelController::StageCompleted().Remove(stageCompleted_);
    Events<BoardEvent::ScrewMoved>::Unsubscribe(screwMoved_);
    Events<BoardEvent::PlankLeft>::Unsubscribe(plankLeft_);
    Events<PowerUpEvent::Used>::Unsubscribe(powerUpUsed_);
}

void HintController::OnDestroy() {
    // The handlers capture this, so they must be gone before the controller is.
    Unsubscribe();
    EndShow();
    if (search_) search_->Cancel();
    if (instance == this) instance = nullptr;
}

// A fingerprint that tells whether a remembered move still fits. It holds one flag per base hole,
// then the low 20 bits of each of the three numbers, lowest bit first: 5 gives 1, 0, 1 and
// seventeen zeros. It is empty when there is no stage loader.
std::vector<bool> HintController::BoardNow() const {
    std::vector<bool> board;
    const StageLoader* loader = LevelController::GetStageLoader();
    if (!loader) return board;
    board.push_back(false);  // a separator, so that the counts below cannot pose as holes
    for (BaseHoleBehavior* hole : loader->BaseHoles())
        board.push_back(hole && hole->IsActive());
    // The stage and what has left it tell two boards with the same screws apart.
    for (int bits : {LevelController::DisplayedLevelIndex(), LevelController::StageId(),
                     LevelController::DestroyedPlanksCounter()})
        for (int i = 0; i < 20; ++i)
            board.push_back((bits >> i) & 1);
    return board;
}

bool HintController::CanPress() const {
    if (!search_ || IsSearching() || !page || !page->gameObject().activeInHierarchy()) return false;
    if (!LevelController::IsLevelLoaded() || LevelController::IsLevelFailed()) return false;
    // The displayed index counts from zero: with a required level of 5 the hint opens at index 4.
    if (LevelController::DisplayedLevelIndex() + 1 < settings_.requiredLevel) return false;
    const StageLoader* loader = LevelController::GetStageLoader();
    if (!loader || !loader->StageLoaded() || loader->IsPhysicsSuspended() || !LevelController::Stage())
        return false;
    if (RaycastController::IsPressBlocked() || TutorialController::Showing()) return false;
    if (page->stageCompletePopup && page->stageCompletePopup->IsShown()) return false;
    return true;
}

void HintController::OnButtonClicked() {
    if (!CanPress()) return;
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    if (buttonObject) TransformTweenCases::DOPushScale(buttonObject->transform(), 1.12f, 1.0f, 0.08f, 0.12f);
    // Asked again on the board it was found on, the same move shows again at no charge.
    if (last_ && last_->board == BoardNow()) {
        // Comes before the price check, so a player without coins can still see a move already
        // paid for.
        ShowMove(*last_, 0);
        return;
    }
    const int price = NextPrice();
    // This only checks the balance; the coins are taken in OnAnswer, once there is a valid move.
    // Without a purchase panel to open, the press ends here.
    if (price > 0 && !CurrenciesController::HasAmount(CurrencyType::Coins, price)) {
        PUUIController* row = page ? page->PowerUpsUIController() : nullptr;
        if (row && row->powerUpPurchasePanel) {
            // The offer may outlive this controller, and the level may have changed while it was
            // open. The handle covers the first case and the repeated CanPress the second.
            Handle<HintController> self(this);
            row->powerUpPurchasePanel->ShowOffer({HintIcon(), settings_.description, price, [self] {
                                                      if (self && self->CanPress()) self->StartSearch();
                                                  }});
        }
        return;
    }
    StartSearch();
}

void HintController::StartSearch() {
    EndShow();
    // A move is shown against the board the player will move on: a plank still swinging may yet land
    // either way, so the search waits until everything is still.
    waitingForRest_ = true;
    // Stillness is counted from the press, not from frames before it.
    stillFrames_ = 0;
    RefreshButton();
}

void HintController::SearchNow() {
    waitingForRest_ = false;
    const StageLoader* loader = LevelController::GetStageLoader();
    const StageData* stage = LevelController::Stage();
    if (!search_ || !loader || !stage) return;
    // Recorded just before the search starts, because this is the board the answer belongs to.
    // OnAnswer stores it with the move for later presses.
    searchedBoard_ = BoardNow();
    if (!search_->Start(*loader, *stage, settings_.searchSeconds)) {
        Message("No hint right now");
        Events<HintEvent::NotFound>::Raise({});
    }
    RefreshButton();
}

// Each of the outcomes that show no move returns without taking coins or using up a free hint.
void HintController::OnAnswer(const Hint& hint) {
    const StageLoader* loader = LevelController::GetStageLoader();
    if (hint.kind == Hint::Kind::Move) {
        const auto& holes = loader ? loader->BaseHoles() : std::vector<BaseHoleBehavior*>{};
        // With no loader the list is empty and no index is valid, so the checks below stop before
        // they dereference the loader.
        const auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(holes.size()) && holes[i]; };
        // A move that does not fit the board it was asked for is no move: nothing is charged for it.
        if (!valid(hint.fromHole) || !valid(hint.toHole) || hint.fromHole == hint.toHole ||
            !holes[hint.fromHole]->IsActive() || holes[hint.toHole]->IsActive() ||
            !ScrewIn(*loader, holes[hint.fromHole])) {
            Log::Warning("[Hint]: the search answered a move the board does not allow ({} to {}).",
                         hint.fromHole, hint.toHole);
            Message("No hint right now");
            Events<HintEvent::NotFound>::Raise({});
            return;
        }
        const int price = NextPrice();
        // Asked again although the press checked it, because the balance may have changed during
        // the search. The price is taken before the move shows, so a failed payment reveals
        // nothing.
        if (price > 0 && !CurrenciesController::Substract(CurrencyType::Coins, price)) {
            Message("Not enough coins");
            return;
        }
        // A price of 0 can also come from the settings with no free hints left, hence the second
        // test, which keeps the count from going negative. With one free hint and a price of 50,
        // the first move costs 0 and the next 50.
        if (price == 0 && freeLeft_ > 0) --freeLeft_;
        last_ = Move{hint.fromHole, hint.toHole, searchedBoard_};
        ShowMove(*last_, price);
        return;
    }
    if (hint.kind == Hint::Kind::NoWayOut) {
        // Proving that the stage is lost costs nothing. The message is the fallback when no
        // restart offer is set or it could not open.
        Events<HintEvent::NoWayOut>::Raise({});
        // The popup's title says it; a floating line under it would run into the no-moves card.
        if (!restartOffer || !restartOffer(NO_WAY_OUT_TITLE)) Message("No winning move from here");
        return;
    }
    Message(hint.kind == Hint::Kind::OutOfTime ? "No hint found in time" : "No hint right now");
    Events<HintEvent::NotFound>::Raise({});
}

void HintController::ShowMove(const Move& move, int paid) {
    EndShow();
    const StageLoader* loader = LevelController::GetStageLoader();
    if (!loader) return;
    // The indices are not checked here: OnAnswer has validated them, and a repeated move is shown
    // only when the board's fingerprint is unchanged.
    BaseHoleBehavior* from = loader->BaseHoles()[static_cast<size_t>(move.from)];
    BaseHoleBehavior* to = loader->BaseHoles()[static_cast<size_t>(move.to)];
    showing_ = move;
    showLeft_ = settings_.showSeconds;
    time_ = 0;
    // If no screw is found, pulsed_ stays empty and Update ends the show at its next check.
    if (ScrewBehavior* screw = ScrewIn(*loader, from)) {
        pulsed_ = screw;
        // A screw lit by someone else (a power-up's choice) stays lit when the hint ends.
        highlightedByUs_ = !screw->IsHighlighted();
        screw->Highlight();
    }
    if (pulseRing) SetActive(&pulseRing->gameObject(), true);
    if (pointer) {
        SetActive(&pointer->gameObject(), true);
        // Last among its siblings, so the hand is drawn over the ring.
        pointer->transform().SetAsLastSibling();
        pointer->PlayMove(from->Position(), to->Position());
    }
    // Places the ring now; otherwise it could appear for a moment where the previous hint left it.
    LateUpdate(0);
    Events<HintEvent::Shown>::Raise({from->Position(), to->Position(), paid});
}

// Does nothing when no move is on show, so it can be called at any point. The screw is held
// through a handle because it may be gone by now.
void HintController::EndShow() {
    if (!showing_) return;
    showing_.reset();
    if (ScrewBehavior* screw = pulsed_.Get(); screw && highlightedByUs_) screw->Unhighlight();
    pulsed_ = nullptr;
    highlightedByUs_ = false;
    if (pulseRing) SetActive(&pulseRing->gameObject(), false);
    if (pointer) SetActive(&pointer->gameObject(), false);
}

// Drops a waiting press as well as a running search, so the player has to press again. The
// remembered move is kept, since the fingerprint comparison decides whether it still applies.
void HintController::OnBoardChanged() {
    waitingForRest_ = false;
    if (search_ && search_->Searching()) search_->Cancel();
    EndShow();
}

void HintController::Message(const std::string& text) {
    if (PUUIController* row = page ? page->PowerUpsUIController() : nullptr) row->SpawnFloatingText(text);
}

void HintController::Update(float dt) {
    // Counts from the last screw move, not from the press, so the settle limit below may already
    // be over when a press comes.
    sinceMove_ += dt;
    if (waitingForRest_) {
        const StageLoader* loader = LevelController::GetStageLoader();
        if (!loader || !LevelController::IsLevelLoaded() || LevelController::IsLevelFailed()) {
            waitingForRest_ = false;
        } else {
            // The still frames must follow one another: a single moving frame starts the count
            // again.
            stillFrames_ = LiveBoardStill(*loader) ? stillFrames_ + 1 : 0;
            // A plank that swings on long counts as settled after the time the search allows a move.
            if (stillFrames_ >= BoardRules::REST_FRAMES || sinceMove_ >= MoveTiming{}.maxSettle) SearchNow();
        }
    }
    // Stands after the rest check, so a search started above is polled in the same frame.
    if (search_ && search_->Searching()) {
        std::optional<Hint> answer = search_->Poll();
        // A search that outlives its budget by far has hung; the replay goes on without it.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration<double>(settings_.searchSeconds + 5);
        // Blocks the frame only when framesWait is set, sleeping a millisecond between polls. With
        // a budget of 10 seconds one frame waits 15 at most.
        while (framesWait && !answer && search_->Searching() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            answer = search_->Poll();
        }
        if (answer) OnAnswer(*answer);
    }
    if (showing_) {
        showLeft_ -= dt;
        time_ += dt;
        // An empty pulsed_ means that the screw the hint pointed at no longer exists.
        if (showLeft_ <= 0 || TutorialController::Showing() || LevelController::IsLevelFailed() || !pulsed_)
            EndShow();
    }
    RefreshButton();
}

void HintController::LateUpdate(float /*dt*/) {
    if (!showing_ || !pulseRing) return;
    ScrewBehavior* screw = pulsed_.Get();
    if (!screw) return;
    // The layout is brought up to date before the ring is placed, since its position is worked out
    // from the canvas.
    CanvasSystem::UpdateLayout();
    pulseRing->MovePivotToScreen(TutorialCanvasController::WorldToScreen(screw->Position()));
    // Grows and fades out once a second.
    const float phase = std::fmod(time_, 1.0f);
    // At time 2.25 the phase is 0.25, which gives a scale of 0.95 and an alpha of 0.75; at the
    // turn of each second it jumps back to 0.8 and fully opaque.
    const float s = 0.8f + 0.6f * phase;
    pulseRing->transform().SetLocalScale({s, s, 1});
    if (auto* image = pulseRing->gameObject().GetComponent<Image>()) image->SetAlpha(1 - phase);
}

void HintController::RefreshButton() {
    const bool locked = LevelController::IsLevelLoaded() &&
                        LevelController::DisplayedLevelIndex() + 1 < settings_.requiredLevel;
    // The first-level tutorial strips the page: the button goes with the power-ups.
    const ITutorial* tutorial = TutorialController::Showing();
    const bool stripped = tutorial && tutorial->GetTutorialID() == TutorialID::FirstLevel;
    // Without a search the button is hidden altogether, not just disabled.
    if (buttonObject) SetActive(buttonObject, search_ && !stripped);
    const int price = NextPrice();
    // Redrawn only when what it shows changes.
    const int state = (locked ? 1 : 0) | (IsSearching() ? 2 : 0) | (price << 2);
    // Set before the early return, because CanPress also depends on popups, tutorials and the
    // board, which the packed state does not hold.
    if (button) button->SetInteractable(CanPress());
    if (state == drawnState_) return;
    drawnState_ = state;
    SetActive(lockObject, locked);
    SetActive(busyObject, IsSearching());
    SetActive(freeBadge, !locked && price == 0);
    SetActive(priceBadge, !locked && price > 0);
    if (priceText) priceText->SetText(std::to_string(price));
    if (lockText && locked) lockText->SetText("LEVEL " + std::to_string(settings_.requiredLevel));
}

}  // namespace Tallowick
