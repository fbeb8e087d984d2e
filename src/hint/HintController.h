// The hint on the game page: a button in the power-up row that asks the board search for a move, takes its
// price once the move shows, and shows it (the screw pulses, the hand carries it to the hole) until the
// player moves a screw or the display time is over. A board with no way out gets the stage restart offer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boardsim/HintSearch.h"
#include "framework/utils/Callbacks.h"
#include "framework/utils/Events.h"
#include "hint/HintSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class ScrewBehavior;
class TutorialPointer;
class UIGame;

// A light bulb, the button's icon and the purchase popup's picture.
Platform::Sprite HintIcon();

class HintController : public Platform::Component {
public:
    // Set when built.
    Platform::Button* button = nullptr;
    Platform::GameObject* buttonObject = nullptr;
    Platform::GameObject* priceBadge = nullptr;
    Platform::Text* priceText = nullptr;
    Platform::GameObject* freeBadge = nullptr;
    Platform::GameObject* busyObject = nullptr;
    Platform::GameObject* lockObject = nullptr;
    Platform::Text* lockText = nullptr;
    Platform::RectTransform* pulseRing = nullptr;
    TutorialPointer* pointer = nullptr;
    UIGame* page = nullptr;
    // Opens the stage restart with a title of its own (the replay popup); false when it could not.
    std::function<bool(const std::string& title)> restartOffer;

    // The button joins the page's power-up row; the pulse and the hand lie over the board, under popups.
    static HintController* Build(UIGame& page);
    static HintController* Instance();
    static const char* const NO_WAY_OUT_TITLE;

    // The search answers on its own time; null leaves the button without effect.
    void Init(HintSettings settings, std::unique_ptr<IHintSearch> search);
    const HintSettings& Settings() const { return settings_; }
    IHintSearch* Search() const { return search_.get(); }

    // Replays: a frame with a search running waits for its answer, so that a script plays alike on every
    // machine. The game itself never waits.
    static void SetFramesWaitForAnswers(bool wait);

    void OnButtonClicked();
    // Whether a press would do something now: a level on the board that takes presses, nothing over it,
    // no tutorial, no search running.
    bool CanPress() const;
    bool IsShowing() const { return showing_.has_value(); }
    // A press waiting for the board to come to rest counts as searching.
    bool IsSearching() const { return waitingForRest_ || (search_ && search_->Searching()); }
    int FreeLeft() const { return freeLeft_; }
    // What the next hint shown costs.
    int NextPrice() const { return freeLeft_ > 0 ? 0 : settings_.price; }
    // The move on show, as base hole indices.
    int ShownFrom() const { return showing_ ? showing_->from : -1; }
    int ShownTo() const { return showing_ ? showing_->to : -1; }

protected:
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;

private:
    struct Move {
        int from = -1;
        int to = -1;
        std::vector<bool> board;  // the board it was found on
    };
    void Subscribe();
    void Unsubscribe();
    void StartSearch();
    // The search proper, on a board at rest.
    void SearchNow();
    void OnAnswer(const Hint& hint);
    void ShowMove(const Move& move, int paid);
    void EndShow();
    // The board changed under a search or a shown move.
    void OnBoardChanged();
    std::vector<bool> BoardNow() const;
    void RefreshButton();
    void Message(const std::string& text);

    HintSettings settings_;
    std::unique_ptr<IHintSearch> search_;
    std::optional<Move> showing_;
    std::optional<Move> last_;  // shown before: pressed again on the same board it shows again, free
    std::vector<bool> searchedBoard_;
    bool waitingForRest_ = false;
    int stillFrames_ = 0;
    float sinceMove_ = 0;  // seconds since a screw last moved
    int freeLeft_ = 0;
    float showLeft_ = 0;
    float time_ = 0;
    Platform::Handle<ScrewBehavior> pulsed_;
    bool highlightedByUs_ = false;
    int drawnState_ = -1;
    bool subscribed_ = false;
    SimpleCallback::Token levelLoaded_ = 0, levelLeft_ = 0, stageCompleted_ = 0;
    uint64_t screwMoved_ = 0, plankLeft_ = 0, powerUpUsed_ = 0;
};

}  // namespace Tallowick
