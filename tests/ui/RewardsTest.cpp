#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "economy/CurrenciesController.h"
#include "economy/LivesManager.h"
#include "framework/save/SaveController.h"
#include "platform/core/GameObject.h"
#include "platform/device/Clock.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"
#include "skins/SkinsController.h"
#include "ui/rewards/Rewards.h"

using namespace Tallowick;
using Platform::Clock;
using Platform::FakeClock;

namespace {

class Provider final : public AbstractSkinsProvider {
public:
    Provider() {
        for (const char* id : {"base", "gold"})
            skins.push_back(std::make_unique<AbstractSkinData>(id));
    }
    int SkinsCount() const override { return static_cast<int>(skins.size()); }
    ISkinData* GetSkinData(int i) const override { return skins.at(static_cast<std::size_t>(i)).get(); }
    using AbstractSkinsProvider::GetSkinData;
    std::vector<std::unique_ptr<AbstractSkinData>> skins;
};

// A save folder, 1000 coins and a clock at 12:00; Restart keeps the file.
class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tw_rewards_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::Storage::SetPersistentDataPath(dir_.string());
        Clock::SetCurrent(&clock_);
        Boot();
        CurrenciesController::Set(CurrencyType::Coins, 1000);
    }
    void Boot() {
        app_ = std::make_unique<Platform::App>();
        SaveController::Init(0, false, -1);
        CurrenciesDatabase coins;
        coins.currencies.push_back(Currency{});
        CurrenciesController::Init(coins);
    }
    void Down() {
        CurrenciesController::Shutdown();
        SaveController::Save(true, false);
        SaveController::Shutdown();
        app_.reset();
    }
    void TearDown() override {
        SkinsController::Shutdown();
        Down();
        Clock::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }
    // A cool-down entry of 30 minutes paying 50 coins.
    TimerRewardsHolder* TimerEntry() {
        auto* go = Platform::GameObject::Create("Timer Entry");
        auto* reward = go->AddComponent<CurrencyReward>();
        reward->currencies.push_back({CurrencyType::Coins, 50});
        auto* holder = go->AddComponent<TimerRewardsHolder>();
        holder->saveID = "daily";
        holder->Setup();
        return holder;
    }
    static int Coins() { return CurrenciesController::Get(CurrencyType::Coins); }

    FakeClock clock_{Platform::CivilTime{2026, 12, 25, 12, 0, 0}};
    std::filesystem::path dir_;
    std::unique_ptr<Platform::App> app_;
};

}  // namespace

TEST_F(RewardsTest, TheCoolDownEntryPaysOncePerCoolDownAcrossARestartAndClockJumps) {
    TimerRewardsHolder* entry = TimerEntry();
    EXPECT_TRUE(entry->Claim());
    EXPECT_FALSE(entry->Claim());
    EXPECT_EQ(Coins(), 1050);
    clock_.AdvanceSeconds(1);
    EXPECT_EQ(TimeUtils::FormatRemaining(entry->RemainingSeconds()), "29:59");

    Down();  // a restart in the middle of the cool-down
    Boot();
    entry = TimerEntry();
    EXPECT_FALSE(entry->Claim());
    // The clock set back a day: the wait is never longer than one cool-down.
    clock_.AdvanceSeconds(-86400);
    EXPECT_LE(entry->RemainingSeconds(), 30 * 60);
    EXPECT_FALSE(entry->Claim());
    clock_.AdvanceSeconds(30 * 60 + 1);
    EXPECT_TRUE(entry->Claim());
    EXPECT_EQ(Coins(), 1100);
}

TEST_F(RewardsTest, ATimeZoneChangeIsNoTimePassedAndAJumpForwardPaysOnlyOnce) {
    TimerRewardsHolder* entry = TimerEntry();
    ASSERT_TRUE(entry->Claim());
    // Flying east: the local clock reads 5 h later, the instant is the same.
    clock_.SetUtcOffsetSeconds(5 * 3600);
    EXPECT_FALSE(entry->Claim());
    EXPECT_NEAR(entry->RemainingSeconds(), 30 * 60, 1);
    // Flying back west of where it started: still the same cool-down.
    clock_.SetUtcOffsetSeconds(-8 * 3600);
    EXPECT_FALSE(entry->Claim());
    // The clock set forward by days ends the cool-down, and pays once.
    clock_.AdvanceSeconds(3 * 86400);
    EXPECT_TRUE(entry->Claim());
    EXPECT_FALSE(entry->Claim());
    EXPECT_EQ(Coins(), 1100);
    // A claim stored in the future (the clock went back after it) waits one cool-down from now, also after
    // a restart, then pays.
    clock_.AdvanceSeconds(-2 * 86400);
    Down();
    Boot();
    entry = TimerEntry();
    EXPECT_NEAR(entry->RemainingSeconds(), 30 * 60, 1);
    clock_.AdvanceSeconds(30 * 60 + 1);
    EXPECT_TRUE(entry->Claim());
    EXPECT_EQ(Coins(), 1150);
}

TEST_F(RewardsTest, ACoinEntryWithASkinSellsOnceAndHidesWhenTheSkinIsOwned) {
    Provider provider;
    SkinsController::Init({&provider});
    auto* go = Platform::GameObject::Create("Skin Entry");
    go->AddComponent<SkinReward>()->skinID = "gold";
    auto* holder = go->AddComponent<CurrencyRewardsHolder>();
    holder->rewardID = "gold_pack";
    holder->price = 400;
    holder->disableAfterPurchase = true;
    holder->Setup();
    ASSERT_TRUE(go->activeSelf());
    auto* open = Platform::GameObject::Create("Open Elsewhere");
    open->AddComponent<SkinReward>()->skinID = "gold";
    open->AddComponent<CurrencyRewardsHolder>()->Setup();
    ASSERT_TRUE(open->activeSelf());
    EXPECT_TRUE(holder->Purchase());
    EXPECT_FALSE(open->activeSelf());  // the skin was unlocked while it showed
    EXPECT_FALSE(holder->Purchase());  // hidden: a second tap buys nothing
    EXPECT_EQ(Coins(), 600);
    EXPECT_TRUE(SkinsController::Instance()->IsSkinSelected("gold"));

    // Another entry for the same skin hides at once: at its set-up, and when the skin is unlocked elsewhere.
    auto* again = Platform::GameObject::Create("Again");
    again->AddComponent<SkinReward>()->skinID = "gold";
    again->AddComponent<CurrencyRewardsHolder>()->Setup();
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(RewardsTest, AnInfiniteLivesEntryStartsThemInTheLivesManager) {
    LivesManager::Init(LivesData{});
    auto* go = Platform::GameObject::Create("Lives Entry");
    go->AddComponent<LivesReward>()->durationInMinutes = 90;
    auto* holder = go->AddComponent<CurrencyRewardsHolder>();
    holder->rewardID = "lives";
    holder->price = 300;
    holder->Setup();
    ASSERT_TRUE(holder->Purchase());
    EXPECT_TRUE(LivesManager::IsInfinite());
    EXPECT_NEAR(static_cast<double>(LivesManager::RemainingSeconds()), 90 * 60, 1);
    EXPECT_EQ(Coins(), 700);
    LivesManager::Shutdown();
}

TEST_F(RewardsTest, ASkinRewardBeforeTheSkinsControllerNeitherHidesNorCrashes) {
    Platform::LogCapture log;
    auto* go = Platform::GameObject::Create("Early");
    auto* reward = go->AddComponent<SkinReward>();
    reward->skinID = "gold";
    EXPECT_FALSE(reward->CheckDisableState());
    reward->ApplyReward();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST(TimeUtilsTest, FormatRules) {
    struct Case {
        float minutes;
        const char* rule;
        const char* out;
    };
    for (Case c : {Case{90, "{hh}h {m}m", "1h 30m"}, Case{90, "{mm}", "90"}, Case{60, "{hh}hrs", "1hrs"},
                   Case{1.5f, "{ss}s = {m}:{s}", "90s = 1:30"}, Case{1500, "{h}h", "1h"}})
        EXPECT_EQ(TimeUtils::GetFormatedTime(c.minutes, c.rule), c.out) << c.rule;
    EXPECT_EQ(TimeUtils::FormatRemaining(3903), "1:5:3");
    EXPECT_EQ(TimeUtils::FormatRemaining(-5), "0:0");
}
