// Where rewarded videos are asked for. The advertising service plugs in as the provider; until one does,
// every request reports that no video is available, and nothing is granted.
#pragma once

#include <functional>

namespace Tallowick {

enum class RewardedResult { Completed, NotAvailable, ClosedEarly };

// Purposes of a rewarded video, by the numbers the advertising service knows them by.
enum class RewardPurpose : int { AddLife = 0, LevelBonus = 2, PowerUp = 3, Revive = 4 };

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    // Reports once; the requester grants the reward on Completed only.
    virtual void ShowRewarded(RewardPurpose purpose, std::function<void(RewardedResult)> onResult) = 0;
};

class AdsSeam {
public:
    static void SetProvider(IRewardedAds* provider) { provider_ = provider; }
    static void ShowRewarded(RewardPurpose purpose, std::function<void(RewardedResult)> onResult) {
        if (provider_) {
            provider_->ShowRewarded(purpose, std::move(onResult));
        } else if (onResult) {
            onResult(RewardedResult::NotAvailable);
        }
    }

private:
    static inline IRewardedAds* provider_ = nullptr;
};

}  // namespace Tallowick
