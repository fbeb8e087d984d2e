/*
 * Gives out what a shop entry sells and decides when that entry may be used. A holder collects the
 * rewards on its own object in InitializeComponents and later runs them through ApplyRewards, so
 * Setup has to come before a purchase or a claim. Coin entries keep a bought flag and timer
 * entries the time of the last claim; both records come from SaveController, which is told to save
 * after a change.
 */
#include "ui/rewards/Rewards.h"

#include <cmath>

#include <fmt/format.h>

#include "economy/CurrenciesController.h"
#include "economy/LivesManager.h"
#include "economy/LivesSave.h"
#include "economy/UICurrencyButton.h"
#include "framework/save/SaveController.h"
#include "framework/save/SimpleSaves.h"
#include "platform/core/GameObject.h"
#include "platform/device/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "skins/SkinsController.h"

namespace Tallowick {

using Platform::Clock;
using Platform::Log;

namespace {

// The search resumes after the inserted text, so a replacement that contains the token is not
// expanded again. The token must not be empty, or the loop would never end.
void ReplaceAll(std::string& s, std::string_view token, const std::string& with) {
    for (std::size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + with.size()))
        s.replace(at, token.size(), with);
}

}  // namespace

// Fractions of a second are dropped. 90 minutes make 5400 seconds, so {mm} gives 90 while {m}
// gives 30; at 1500 minutes {hh} gives 25 and {h} gives 1.
std::string TimeUtils::GetFormatedTime(float durationInMinutes, const std::string& formatRule) {
    const long long total = static_cast<long long>(durationInMinutes * 60);
    std::string out = formatRule;
    ReplaceAll(out, "{ss}", std::to_string(total));
    ReplaceAll(out, "{mm}", std::to_string(total / 60));
    ReplaceAll(out, "{hh}", std::to_string(total / 3600));
    ReplaceAll(out, "{s}", std::to_string(total % 60));
    ReplaceAll(out, "{m}", std::to_string(total / 60 % 60));
    ReplaceAll(out, "{h}", std::to_string(total / 3600 % 24));
    return out;
}

// Rounds up so that a running wait never reads as zero: 0.2 gives "0:1" and 3599.5 gives "1:0:0".
std::string TimeUtils::FormatRemaining(double seconds) {
    const long long s = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    if (s >= 3600) return fmt::format("{}:{}:{}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{}:{}", s / 60, s % 60);
}

void CurrencyReward::Init() {
    for (const CurrencyData& c : currencies) {
        if (!c.amountText) continue;
        std::string text = c.textFormating.empty() ? "{0}" : c.textFormating;
        ReplaceAll(text, "{0}", std::to_string(c.amount));
        c.amountText->SetText(text);
    }
}

void CurrencyReward::ApplyReward() {
    for (const CurrencyData& c : currencies)
        CurrenciesController::Add(c.currencyType, c.amount);
}

// The static is returned by reference, so assigning to the result replaces the hook for every
// LivesReward.
std::function<void(float)>& LivesReward::StartInfiniteLives() {
    static std::function<void(float)> start;
    return start;
}

void LivesReward::Init() {
    if (durationText) durationText->SetText(TimeUtils::GetFormatedTime(durationInMinutes, durationFormat));
}

void LivesReward::ApplyReward() {
    if (StartInfiniteLives())
        StartInfiniteLives()(durationInMinutes * 60);
    else if (LivesManager::IsInitialised())
        LivesManager::StartInfiniteLives(durationInMinutes * 60);
    else
        Log::Error("[Rewards]: no lives service to start infinite lives");
}

void SkinReward::ApplyReward() {
    if (SkinsController* skins = SkinsController::Instance())
        skins->UnlockSkin(skinID, true);
    else
        Log::Error("[Rewards]: the skin '{}' cannot be given before the skins controller starts", skinID);
}

// Without a skins controller the answer is false and the entry stays visible.
bool SkinReward::CheckDisableState() {
    SkinsController* skins = SkinsController::Instance();
    return disableIfSkinIsUnlocked && skins && skins->IsSkinUnlocked(skinID);
}

// Hides the object when its skin is reported unlocked, even if the unlock did not come from this
// entry.
void SkinReward::OnEnable() {
    token_ = SkinsController::SkinUnlocked().Add([this](ISkinData* skin) {
        if (disableIfSkinIsUnlocked && skin && skin->ID() == skinID) gameObject().SetActive(false);
    });
}

void SkinReward::OnDisable() {
    SkinsController::SkinUnlocked().Remove(token_);
    token_ = 0;
}

void RewardsHolder::InitializeComponents() {
    // Cleared first so that a second call does not list a reward twice and pay it twice.
    rewards_.clear();
    gameObject().GetComponents(rewards_);
    for (Reward* r : rewards_)
        r->Init();
}

void RewardsHolder::ApplyRewards() {
    for (Reward* r : rewards_)
        r->ApplyReward();
    // Raised once after the last reward, so listeners find all of them applied.
    rewardReceived.Invoke();
}

bool RewardsHolder::AnyRewardDisabled() {
    for (Reward* r : rewards_)
        if (r->CheckDisableState()) return true;
    return false;
}

void CurrencyRewardsHolder::Setup() {
    InitializeComponents();
    save_ = SaveController::GetSaveObject<SimpleBoolSave>("CurrencyProduct_" + rewardID);
    // Needs the list built by InitializeComponents. A hidden entry returns before its button is
    // wired.
    if ((disableAfterPurchase && save_ && save_->Value()) || AnyRewardDisabled()) {
        gameObject().SetActive(false);
        return;
    }
    if (currencyButton) {
        currencyButton->Init(price, currency);
        currencyButton->Purchased().Add([this] { OnPurchased(); });
    }
}

bool CurrencyRewardsHolder::Purchase() {
    if (!gameObject().activeInHierarchy()) return false;
    if (!CurrenciesController::HasAmount(currency, price) || !CurrenciesController::Substract(currency, price))
        return false;
    OnPurchased();
    return true;
}

// Runs once the price is paid, from Purchase or from the button. The flag is set for repeatable
// entries too, but Setup heeds it only with disableAfterPurchase.
void CurrencyRewardsHolder::OnPurchased() {
    ApplyRewards();
    if (save_) save_->SetValue(true);
    if (disableAfterPurchase) gameObject().SetActive(false);
    SaveController::MarkAsSaveIsRequired();
}

void TimerRewardsHolder::Setup() {
    InitializeComponents();
    save_ = SaveController::GetSaveObject<SimpleLongSave>("TimerProduct_" + saveID);
    if (AnyRewardDisabled()) {
        gameObject().SetActive(false);
        return;
    }
    if (button) button->onClick.AddListener([this] { Claim(); });
    Refresh();
}

// With a 30 minute cool-down and a claim 10 minutes ago, 1800 - 600 leaves 1200 seconds.
double TimerRewardsHolder::RemainingSeconds() {
    if (!save_ || save_->Value() == 0) return 0;  // never claimed
    // UTC instants: a time-zone or daylight-saving change is no time passed.
    const int64_t now = Clock::Current().UtcTicks();
    const int64_t claimed = LivesSave::Decode(save_->Value());
    if (now < claimed) {
        save_->SetValue(LivesSave::Encode(now));
        SaveController::MarkAsSaveIsRequired();
        return timerDurationInMinutes * 60.0;
    }
    const double elapsed = static_cast<double>(now - claimed) / Clock::TICKS_PER_SECOND;
    return std::max(0.0, timerDurationInMinutes * 60.0 - elapsed);
}

bool TimerRewardsHolder::Claim() {
    // Checked again here: a press may arrive in the frame the button was last drawn as ready.
    if (!save_ || RemainingSeconds() > 0) return false;
    // Stamped before the rewards are applied, so a rewardReceived listener that asks for the
    // remaining time already sees the new cool-down.
    save_->SetValue(LivesSave::Encode(Clock::Current().UtcTicks()));
    ApplyRewards();
    SaveController::MarkAsSaveIsRequired();
    Refresh();
    return true;
}

// Runs on each Update, so the button turns on by itself when the wait ends.
void TimerRewardsHolder::Refresh() {
    const double left = RemainingSeconds();
    if (button) button->SetInteractable(left <= 0);
    if (timerText) timerText->SetText(left <= 0 ? DEFAULT_BUTTON_TEXT : TimeUtils::FormatRemaining(left));
}

void TimerRewardsHolder::Update(float) {
    Refresh();
}

}  // namespace Tallowick
