// The game's advertising: starts the network, keeps one rewarded and one interstitial advertisement loaded,
// and pays the reward the requester chose, once, when a rewarded advertisement was watched to its end.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsSeam.h"
#include "platform/services/IAdNetwork.h"

namespace Tallowick {

enum class AdResult { Completed, NotAvailable, ClosedEarly };

struct AdSettings {
    static constexpr const char* FILE_NAME = "ads.json";
    std::string gameId;
    std::string rewardedPlacement = "Rewarded_Android_Bidding";
    std::string interstitialPlacement = "Interstitial_Android_Bidding";
    bool testMode = false;
    // Reads the file; a missing or broken one is logged and leaves the defaults (no game id: no ads).
    static AdSettings Load(const std::string& path = FILE_NAME);
};

class AdManager final : public IRewardedAds,
                        public Platform::IAdInitListener,
                        public Platform::IAdLoadListener,
                        public Platform::IAdShowListener {
public:
    // What a completed rewarded advertisement pays, by the requester's choice.
    static constexpr int REWARD_LIFE = 0;
    static constexpr int REWARD_COINS = 1;        // the skin store's coins-for-advertisement amount
    static constexpr int REWARD_LEVEL_BONUS = 2;  // 300 coins on the level-complete page
    static constexpr int REWARD_DESTROY_PLANK = 3;
    static constexpr int REWARD_SKIN_VIDEO = 4;  // one video towards a skin sold for videos
    static constexpr int REWARD_KINDS = 5;

    using ResultCallback = std::function<void(AdResult)>;

    // The first call starts the network; later ones are ignored (one manager per process).
    static void Init(std::shared_ptr<Platform::IAdNetwork> network, AdSettings settings);
    static void Shutdown();
    static AdManager* Instance();

    // Who pays each reward, when not the requester's own callback; resolved when the reward is due, so a
    // granter set late still pays.
    static void SetRewardGranter(int index, std::function<void()> grant);

    int index = 0;
    void GetIndex(int a) { index = a; }

    // Shows the rewarded advertisement for the reward `index` names now. `onResult` is told once how it ended,
    // unless `requester` has expired by then; the reward is paid either way, on completion only.
    void ShowRewardedAd(ResultCallback onResult = {}, std::weak_ptr<const void> requester = {});
    void ShowRewardedAd(int rewardIndex, ResultCallback onResult = {}, std::weak_ptr<const void> requester = {});
    void ShowInterstitialAd();
    // The pages' seam: the requester pays in its callback, which is told exactly once.
    void ShowRewarded(RewardPurpose purpose, std::function<void(RewardedResult)> onResult) override;

    bool IsRewardedLoaded() const { return rewardedLoaded_; }
    bool IsInterstitialLoaded() const { return interstitialLoaded_; }
    bool IsShowing() const { return pending_.active || interstitialShowing_; }
    Platform::IAdNetwork& Network() { return *network_; }

    void OnInitializationComplete() override;
    void OnInitializationFailed(Platform::AdError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, Platform::AdError error, const std::string& message) override;
    void OnShowFailure(const std::string& placement, Platform::AdError error, const std::string& message) override;
    void OnShowComplete(const std::string& placement, Platform::AdCompletion state) override;

private:
    struct Pending {
        bool active = false;
        int index = 0;
        ResultCallback onResult;
        std::weak_ptr<const void> requester;
        bool hasRequester = false;
    };
    void LoadRewarded();
    void LoadInterstitial();
    void Report(Pending done, AdResult result);

    std::shared_ptr<Platform::IAdNetwork> network_;
    AdSettings settings_;
    bool initialised_ = false;
    bool rewardedLoaded_ = false, rewardedLoading_ = false;
    bool interstitialLoaded_ = false, interstitialLoading_ = false, interstitialShowing_ = false;
    Pending pending_;
};

}  // namespace Tallowick
