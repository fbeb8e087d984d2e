/*
 * Runs rewarded and interstitial advertisements over a network that answers through listener
 * callbacks. Init creates the single manager and starts the network; once that succeeds, both
 * placements are loaded. Flags for loading and loaded keep each placement to one request at a
 * time, and the end of a showing asks for the next load. A rewarded request waits in pending_
 * until the network reports its end; after a full viewing the granter runs first and the requester
 * is told second.
 */
#include "ads/AdManager.h"

#include "framework/content/Content.h"
#include "platform/util/Log.h"

namespace Tallowick {

using Platform::AdCompletion;
using Platform::AdError;
using Platform::Log;

namespace {

// Granters live beside the manager, not in it, so they can be set before Init; Shutdown clears
// both.
struct State {
    std::unique_ptr<AdManager> instance;
    std::array<std::function<void()>, AdManager::REWARD_KINDS> granters;
};
State& S() {
    static State s;
    return s;
}

}  // namespace

// A missing key keeps the default already in the struct, and a missing gameId becomes empty. After
// a ContentError the caller still gets a usable struct, with whatever was read before it.
AdSettings AdSettings::Load(const std::string& path) {
    AdSettings s;
    try {
        ContentFile file = ContentFile::Load(path);
        const JsonNode root = file.Root();
        s.gameId = root.Get("gameId", "");
        s.rewardedPlacement = root.Get("rewardedPlacement", s.rewardedPlacement.c_str());
        s.interstitialPlacement = root.Get("interstitialPlacement", s.interstitialPlacement.c_str());
        s.testMode = root.Get("testMode", s.testMode);
    } catch (const ContentError& e) {
        Log::Error("[Ads]: {}; advertisements stay off", e.what());
    }
    return s;
}

void AdManager::Init(std::shared_ptr<Platform::IAdNetwork> network, AdSettings settings) {
    if (S().instance || !network) return;
    S().instance = std::make_unique<AdManager>();
    AdManager& m = *S().instance;
    m.network_ = std::move(network);
    m.settings_ = std::move(settings);
    // Comes last so that a callback made from inside Initialize already finds the instance,
    // network and settings in place. The network gets a plain pointer, so the manager must outlive
    // its callbacks.
    m.network_->Initialize(m.settings_.gameId, m.settings_.testMode, &m);
}

void AdManager::Shutdown() {
    S().instance.reset();
    S().granters = {};
}

AdManager* AdManager::Instance() {
    return S().instance.get();
}

void AdManager::SetRewardGranter(int index, std::function<void()> grant) {
    if (index < 0 || index >= REWARD_KINDS) {
        Log::Error("[Ads]: there is no reward {}", index);
        return;
    }
    S().granters[static_cast<std::size_t>(index)] = std::move(grant);
}

void AdManager::OnInitializationComplete() {
    Log::Info("[Ads]: the ad network is initialised");
    // Set before the two loads, which return at once while it is false. After a failed
    // initialisation it stays false, and rewarded requests end as NotAvailable.
    initialised_ = true;
    LoadRewarded();
    LoadInterstitial();
}

void AdManager::OnInitializationFailed(AdError error, const std::string& message) {
    Log::Error("[Ads]: the ad network failed to initialise: {} - {}", Platform::ToString(error), message);
}

void AdManager::LoadRewarded() {
    if (!initialised_ || rewardedLoading_ || rewardedLoaded_) return;
    // Raised before Load, so that an answer arriving during the call can clear it; raised
    // afterwards it would stay set and block later loads.
    rewardedLoading_ = true;
    Log::Info("Loading Ad: " + settings_.rewardedPlacement);
    network_->Load(settings_.rewardedPlacement, this);
}

void AdManager::LoadInterstitial() {
    if (!initialised_ || interstitialLoading_ || interstitialLoaded_) return;
    interstitialLoading_ = true;
    Log::Info("Loading Ad: " + settings_.interstitialPlacement);
    network_->Load(settings_.interstitialPlacement, this);
}

void AdManager::OnAdLoaded(const std::string& placement) {
    Log::Info("Ad Loaded: " + placement);
    if (placement == settings_.rewardedPlacement) {
        rewardedLoading_ = false;
        rewardedLoaded_ = true;
    } else if (placement == settings_.interstitialPlacement) {
        interstitialLoading_ = false;
        interstitialLoaded_ = true;
    }
}

void AdManager::OnAdFailedToLoad(const std::string& placement, AdError error, const std::string& message) {
    Log::Error("Error loading Ad Unit " + placement + ": " + Platform::ToString(error) + " - " + message);
    // No retry here: clearing the flag only lets the next show request start a new load.
    if (placement == settings_.rewardedPlacement) rewardedLoading_ = false;
    if (placement == settings_.interstitialPlacement) interstitialLoading_ = false;
}

void AdManager::ShowRewardedAd(int rewardIndex, ResultCallback onResult, std::weak_ptr<const void> requester) {
    index = rewardIndex;
    ShowRewardedAd(std::move(onResult), std::move(requester));
}

void AdManager::ShowRewardedAd(ResultCallback onResult, std::weak_ptr<const void> requester) {
    // Tells "no requester given" from "requester gone", as expired() is true for both. An empty
    // weak_ptr is equivalent in ownership order to another empty one, while an expired one still
    // differs.
    const bool given = requester.owner_before(std::weak_ptr<const void>{}) ||
                       std::weak_ptr<const void>{}.owner_before(requester);
    Pending request{true, index, std::move(onResult), std::move(requester), given};
    if (index < 0 || index >= REWARD_KINDS) {
        Log::Error("[Ads]: there is no reward {}", index);
        Report(std::move(request), AdResult::NotAvailable);
        return;
    }
    if (pending_.active || interstitialShowing_ || !rewardedLoaded_) {
        // Nothing to show now: ask for one so that the next request finds it, and let the requester go on.
        LoadRewarded();
        Report(std::move(request), AdResult::NotAvailable);
        return;
    }
    // Both the flag and pending_ are settled before Show, so a result reported during the call
    // finds its request.
    rewardedLoaded_ = false;
    pending_ = std::move(request);
    network_->Show(settings_.rewardedPlacement, this);
}

void AdManager::ShowRewarded(RewardPurpose purpose, std::function<void(RewardedResult)> onResult) {
    // The cast requires RewardPurpose values to match the REWARD_ constants. A granter set for
    // that index runs as well as this callback.
    ShowRewardedAd(static_cast<int>(purpose), [onResult = std::move(onResult)](AdResult r) {
        if (!onResult) return;
        onResult(r == AdResult::Completed      ? RewardedResult::Completed
                 : r == AdResult::ClosedEarly ? RewardedResult::ClosedEarly
                                              : RewardedResult::NotAvailable);
    });
}

void AdManager::ShowInterstitialAd() {
    if (pending_.active || interstitialShowing_) return;
    // With nothing loaded this call shows nothing and only starts a load for a later one.
    if (!interstitialLoaded_) {
        LoadInterstitial();
        return;
    }
    interstitialLoaded_ = false;
    interstitialShowing_ = true;
    network_->Show(settings_.interstitialPlacement, this);
}

void AdManager::OnShowFailure(const std::string& placement, AdError error, const std::string& message) {
    Log::Error("Error showing Ad Unit " + placement + ": " + Platform::ToString(error) + " - " + message);
    if (placement == settings_.interstitialPlacement) {
        interstitialShowing_ = false;
        LoadInterstitial();
        return;
    }
    if (placement != settings_.rewardedPlacement || !pending_.active) return;
    Pending done = std::move(pending_);
    // Moving leaves the bool active set, so it must be cleared by hand. Doing so before Report
    // lets the callback request another showing.
    pending_ = {};
    LoadRewarded();
    Report(std::move(done), AdResult::NotAvailable);
}

void AdManager::OnShowComplete(const std::string& placement, AdCompletion state) {
    if (placement == settings_.interstitialPlacement) {
        interstitialShowing_ = false;
        LoadInterstitial();
        return;
    }
    // A second report of the same showing finds nothing pending and pays nothing.
    if (placement != settings_.rewardedPlacement || !pending_.active) return;
    Pending done = std::move(pending_);
    pending_ = {};
    // Whatever the ending, the showing used the loaded advertisement up.
    LoadRewarded();
    if (state != AdCompletion::Completed) {
        Report(std::move(done), AdResult::ClosedEarly);
        return;
    }
    Log::Info("[Ads]: the rewarded advertisement was watched to its end");
    // The index was range-checked when the request was made. Paying before Report means an expired
    // requester does not cost the player the reward.
    if (const auto& grant = S().granters[static_cast<std::size_t>(done.index)]) grant();
    Report(std::move(done), AdResult::Completed);
}

void AdManager::Report(Pending done, AdResult result) {
    if (!done.onResult) return;
    if (done.hasRequester && done.requester.expired()) return;  // its page is gone; the reward was paid already
    done.onResult(result);
}

}  // namespace Tallowick
