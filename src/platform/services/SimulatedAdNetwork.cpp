/*
 * Runs a pretend ad network on timers, together with the full-screen panel it draws and the names
 * of two status enums. Load starts a delay that Update counts down; once a placement is loaded,
 * Show consumes it and starts a single showing. The showing stays active after its countdown ends,
 * until PressClose turns it into a queued completion that a later Update hands to the listener.
 * Initialize has to succeed before Load will accept anything, and the host must keep calling
 * Update, since loads, countdowns and completions advance nowhere else. Listeners are kept as raw
 * pointers and must outlive their pending callbacks.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Platform {

// The texts are not the enumerator names: LoadFailed, for instance, reads INTERNAL_ERROR. A value
// outside the enum falls through the switch to UNKNOWN.
const char* ToString(AdError error) {
    switch (error) {
        case AdError::None: return "NONE";
        case AdError::NotInitialised: return "NOT_INITIALIZED";
        case AdError::NoFill: return "NO_FILL";
        case AdError::LoadFailed: return "INTERNAL_ERROR";
        case AdError::NotReady: return "NOT_READY";
        case AdError::ShowFailed: return "VIDEO_PLAYER_ERROR";
    }
    return "UNKNOWN";
}

SimulatedAdNetwork::SimulatedAdNetwork(std::unique_ptr<IAdPlaceholder> placeholder)
    : placeholder_(std::move(placeholder)) {}

// Loads and completions still queued are dropped here without a callback.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Answers before it returns, unlike Load. A failure leaves initialised_ as it was, so an earlier
// success still counts.
void SimulatedAdNetwork::Initialize(const std::string& gameId, bool /*testMode*/, IAdInitListener* listener) {
    // Both tests are needed: "1234567" passes, "123456a" fails on the letter and "123456" on its
    // length.
    const bool idOk = gameId.size() == 7 && gameId.find_first_not_of("0123456789") == std::string::npos;
    if (faults.failInit || !idOk) {
        if (listener)
            listener->OnInitializationFailed(AdError::NotInitialised,
                                             idOk ? "the network is unreachable" : "the game id is not 7 digits");
        return;
    }
    initialised_ = true;
    if (listener) listener->OnInitializationComplete();
}

// The entry stays in the map as false after a showing, so being present is not enough.
bool SimulatedAdNetwork::IsLoaded(const std::string& placement) const {
    auto it = loaded_.find(placement);
    return it != loaded_.end() && it->second;
}

void SimulatedAdNetwork::Load(const std::string& placement, IAdLoadListener* listener) {
    // Counted before the check, so refused requests are included.
    ++loadsRequested_;
    if (!initialised_) {
        if (listener) listener->OnAdFailedToLoad(placement, AdError::NotInitialised, "not initialised");
        return;
    }
    // One entry per placement: loading it again while it is pending restarts the delay and
    // replaces the earlier listener.
    loading_[placement] = {LOAD_DELAY, listener};
}

// Refusals are reported at once through OnShowFailure. An accepted showing reports its start
// before the placeholder opens, and its end only through Finish and a later Update.
void SimulatedAdNetwork::Show(const std::string& placement, IAdShowListener* listener) {
    // Update calls the listener of a completion without a null test and relies on this return.
    if (!listener) return;
    if (showing_.active) {
        listener->OnShowFailure(placement, AdError::ShowFailed, "another advertisement is showing");
        return;
    }
    if (!IsLoaded(placement)) {
        listener->OnShowFailure(placement, AdError::NotReady, "the placement is not loaded");
        return;
    }
    loaded_[placement] = false;  // a showing uses up what was loaded
    // The marker may stand anywhere in the name and its case matters: "Level_Rewarded" runs 5
    // seconds, "Level_End" 3.
    const bool rewarded = placement.find(rewardedMarker) != std::string::npos;
    showing_ = {true, placement, listener, rewarded ? REWARDED_LENGTH : INTERSTITIAL_LENGTH};
    listener->OnShowStart(placement);
    if (placeholder_) {
        placeholder_->Open(rewarded, [this] { PressClose(); });
        placeholder_->SetRemaining(faults.closeEarly ? 0 : showing_.remaining);
    }
    // The countdown has not moved yet, so remaining is still the full length and PressClose
    // reports Skipped.
    if (faults.closeEarly) PressClose();
}

// Reached from the placeholder's button, from closeEarly and from outside callers. Without a
// placeholder nothing else ends a normal showing. A second press finds no active showing and does
// nothing.
void SimulatedAdNetwork::PressClose() {
    if (!showing_.active) return;
    // Update clamps the countdown to exactly 0, so anything above it means the ad was cut short.
    Finish(showing_.remaining > 0 ? AdCompletion::Skipped : AdCompletion::Completed);
}

void SimulatedAdNetwork::Finish(AdCompletion state) {
    // Copied before the reset, because the completion still needs the placement and listener. From
    // here on a new Show is accepted, even while this completion waits.
    Showing done = showing_;
    showing_ = {};
    if (placeholder_) placeholder_->Close();
    // Only a completed showing is doubled; a skipped one is reported once.
    const int times = state == AdCompletion::Completed && faults.completeTwice ? 2 : 1;
    // Delivered from the next Update, as a network's callbacks come through its dispatcher.
    completions_.push_back({faults.completionDelay, done.placement, done.listener, state, times});
}

// Works in a fixed order: loads, then the countdown, then completions. A completion with delay 0
// is due on the first pass that sees it; with 0.5 and frames of 0.2 it goes out on the third.
void SimulatedAdNetwork::Update(float dt) {
    for (auto it = loading_.begin(); it != loading_.end();) {
        it->second.remaining -= dt;
        if (it->second.remaining > 0) {
            ++it;
            continue;
        }
        const std::string placement = it->first;
        IAdLoadListener* listener = it->second.listener;
        // Erased before the callback, so a listener that loads the same placement again creates a
        // new entry instead of having it erased. Inserting into a std::map leaves the iterator
        // valid.
        it = loading_.erase(it);
        if (faults.noFill || faults.failToLoad) {
            if (listener)
                listener->OnAdFailedToLoad(placement, faults.noFill ? AdError::NoFill : AdError::LoadFailed,
                                           faults.noFill ? "no advertisement to fill the placement"
                                                         : "the advertisement could not be fetched");
            continue;
        }
        loaded_[placement] = true;
        if (listener) listener->OnAdLoaded(placement);
    }
    // At 0 the countdown stops but the showing stays active, waiting for the close press.
    if (showing_.active && showing_.remaining > 0) {
        showing_.remaining = std::max(0.0f, showing_.remaining - dt);
        if (placeholder_) placeholder_->SetRemaining(showing_.remaining);
    }
    // Delivered outside the loop: a listener may show or load again from its callback.
    std::vector<Completion> due;
    for (auto it = completions_.begin(); it != completions_.end();) {
        it->remaining -= dt;
        if (it->remaining <= 0) {
            due.push_back(*it);
            it = completions_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Completion& c : due)
        for (int i = 0; i < c.times; ++i)
            c.listener->OnShowComplete(c.placement, c.state);
}

// The canvas survives scene changes, so it has to be destroyed here.
AdPlaceholderUI::~AdPlaceholderUI() {
    if (GameObject* root = root_.Get()) GameObject::Destroy(root);
}

// Creates the canvas and refreshes countdown_ and close_, which are used only while root_ still
// resolves.
void AdPlaceholderUI::Build() {
    GameObject* root = CanvasScaler::CreateScreenCanvas("Advertisement", {1080, 1920});
    root_ = root;
    GameObject::DontDestroyOnLoad(root);
    root->GetComponent<Canvas>()->SetSortingOrder(30000);
    auto* screen = RectTransform::Create(root, "Screen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* back = screen->gameObject().AddComponent<Image>();
    back->SetColor(Color::FromHex(0x1B1F2A));
    back->raycastTarget = true;  // the game beneath takes no presses while it shows
    auto* frame = RectTransform::Create(&screen->gameObject(), "Frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80},
                                        {900, 900});
    auto* card = frame->gameObject().AddComponent<Image>();
    card->SetColor(Color::FromHex(0x2E3547));
    card->shape = Image::Shape::Rounded;
    card->cornerRadius = 48;
    Text::AddLabel(*RectTransform::Create(&frame->gameObject(), "Title", {0, 0.5f}, {1, 1}, {0, 0}, {-80, 0}),
                   SimulatedAdNetwork::PLACEHOLDER_TEXT, 64, Color::White())
        ->SetWrap(true);
    countdown_ = Text::AddLabel(
        *RectTransform::Create(&frame->gameObject(), "Countdown", {0, 0}, {1, 0.5f}, {0, 0}, {0, 0}), "", 120,
        Color::FromHex(0xFFB000));
    auto* closeRect = RectTransform::Create(&screen->gameObject(), "Close", {1, 1}, {1, 1}, {-60, -60}, {150, 150},
                                            {1, 1});
    auto* closeImage = closeRect->gameObject().AddComponent<Image>();
    closeImage->SetColor(Color::FromHex(0xEDEFF5));
    closeImage->shape = Image::Shape::Circle;
    closeImage->raycastTarget = true;
    Text::AddLabel(*RectTransform::Create(&closeRect->gameObject(), "X", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 72,
                   Color::FromHex(0x1B1F2A));
    close_ = closeRect->gameObject().AddComponent<Button>();
    // Reads onClose_ at the time of the click, so one button serves successive showings and does
    // nothing once Close has cleared it.
    close_->onClick.AddListener([this] {
        if (onClose_) onClose_();
    });
    if (onCloseButtonBuilt) onCloseButtonBuilt(closeRect->gameObject());
}

void AdPlaceholderUI::Open(bool /*rewarded*/, std::function<void()> onClose) {
    // Built on first use, and again if the canvas is gone.
    if (!root_.Get()) Build();
    onClose_ = std::move(onClose);
    root_->SetActive(true);
}

void AdPlaceholderUI::SetRemaining(float seconds) {
    if (!root_.Get()) return;
    const bool done = seconds <= 0;
    // Rounded up, so 2.4 shows "3" and 0.2 still shows "1"; the text goes blank at the moment the
    // close button appears.
    countdown_->SetText(done ? "" : fmt::format("{}", static_cast<int>(std::ceil(seconds))));
    close_->gameObject().SetActive(done);
}

void AdPlaceholderUI::Close() {
    onClose_ = nullptr;
    // Only hidden, so the next Open can reuse it.
    if (GameObject* root = root_.Get()) root->SetActive(false);
}

}  // namespace Platform

#include "platform/services/IAppServices.h"

namespace Platform {

// Here the texts do match the enumerator names.
const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

}  // namespace Platform
