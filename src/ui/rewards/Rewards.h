// Shop entries that give goods: rewards (coins, infinite lives, a skin) sit on an entry's object, and a
// holder on the same object applies them all when the entry is bought or, for a cool-down entry, claimed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/CurrencyType.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Tallowick {

class SimpleBoolSave;
class UICurrencyButton;
class SimpleLongSave;

class Reward : public Platform::Component {
public:
    virtual void Init() {}
    virtual void ApplyReward() = 0;
    // True when the entry holding this reward should hide.
    virtual bool CheckDisableState() { return false; }
};

class CurrencyReward final : public Reward {
public:
    struct CurrencyData {
        CurrencyType currencyType = CurrencyType::Coins;
        int amount = 0;
        Platform::Text* amountText = nullptr;
        std::string textFormating = "x{0}";
    };
    std::vector<CurrencyData> currencies;

    void Init() override;
    void ApplyReward() override;
};

class LivesReward final : public Reward {
public:
    float durationInMinutes = 60;
    Platform::Text* durationText = nullptr;
    std::string durationFormat = "{hh}hrs";

    // Where infinite lives start (seconds), for tests; unset: the lives manager, or a logged error without one.
    static std::function<void(float)>& StartInfiniteLives();

    void Init() override;
    void ApplyReward() override;
};

class SkinReward final : public Reward {
public:
    std::string skinID;
    bool disableIfSkinIsUnlocked = true;

    // The skins controller is looked up on every call: an entry may be made before it starts.
    void ApplyReward() override;
    bool CheckDisableState() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t token_ = 0;
};

class RewardsHolder : public Platform::Component {
public:
    SimpleCallback rewardReceived;
    const std::vector<Reward*>& Rewards() const { return rewards_; }

    void InitializeComponents();
    void ApplyRewards();
    bool AnyRewardDisabled();

private:
    std::vector<Reward*> rewards_;
};

// An entry bought with coins; with disableAfterPurchase it sells once ("CurrencyProduct_" + rewardID).
class CurrencyRewardsHolder final : public RewardsHolder {
public:
    std::string rewardID;
    CurrencyType currency = CurrencyType::Coins;
    int price = 0;
    bool disableAfterPurchase = false;

    // Takes the price and raises Purchased; optional (Purchase buys without one).
    UICurrencyButton* currencyButton = nullptr;

    // Called once the entry's object is set up; hides it when bought already or its rewards say so.
    void Setup();
    // The buy button: false (nothing changes) when the balance is short or the entry is gone.
    bool Purchase();

private:
    void OnPurchased();
    SimpleBoolSave* save_ = nullptr;
};

// A free entry claimed once per cool-down ("TimerProduct_" + saveID holds the last claim, UTC, in the
// date encoding of the lives record).
class TimerRewardsHolder final : public RewardsHolder {
public:
    static constexpr const char* DEFAULT_BUTTON_TEXT = "Get!";
    std::string saveID = "uniqueTimerSaveID";
    int timerDurationInMinutes = 30;
    Platform::Button* button = nullptr;
    Platform::Text* timerText = nullptr;

    void Setup();
    // Seconds left of the cool-down (0: claimable). A claim time in the future (the clock went back) is
    // moved to now, so no wait is longer than one cool-down.
    double RemainingSeconds();
    bool Claim();
    void Refresh();

protected:
    void Update(float dt) override;

private:
    SimpleLongSave* save_ = nullptr;
};

namespace TimeUtils {
// Replaces {ss} {mm} {hh} (totals) then {s} {m} {h} (parts) in the rule.
std::string GetFormatedTime(float durationInMinutes, const std::string& formatRule);
// "h:m:s" without padding, the hours only when there is one.
std::string FormatRemaining(double seconds);
}  // namespace TimeUtils

}  // namespace Tallowick
