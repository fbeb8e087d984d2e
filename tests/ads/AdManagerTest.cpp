/*
 * Runs AdManager against a simulated ad network and checks two things for each request: what was
 * paid and what the requester heard. Time passes in the network only as Run steps it. A test calls
 * Start to create the manager and let the first ads load, then Watch to take one rewarded video
 * from request to close. The manager is shared by the whole process, so it is shut down before and
 * after each test. The last test checks the start of the app services in the same stepped way,
 * without the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AppServicesInit.h"
#include "platform/services/IAppServices.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/util/Log.h"

using namespace Tallowick;
using Platform::AdFaults;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SimulatedAdNetwork;

namespace {

AdSettings Settings() {
    AdSettings s;
    s.gameId = "1234567";
    return s;
}

// The manager over a simulated network without a placeholder; paid[i] counts the rewards of kind i.
class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // A fresh network and manager, nothing paid yet.
    void Reset() {
        // Needed before a new network is made: Init keeps a manager that already exists, so one
        // left over would go on using the old network.
        AdManager::Shutdown();
        paid = {};
        network = std::make_shared<SimulatedAdNetwork>();
        for (int i = 0; i < AdManager::REWARD_KINDS; ++i)
            AdManager::SetRewardGranter(i, [this, i] { ++paid[static_cast<std::size_t>(i)]; });
    }
    void TearDown() override { AdManager::Shutdown(); }
    AdManager& Start() {
        AdManager::Init(network, Settings());
        Run(1);
        return *AdManager::Instance();
    }
    void Run(float seconds) {
        // Rounds up to whole steps of 0.1, so Run(0.25) makes three updates.
        for (float t = 0; t < seconds; t += 0.1f)
            network->Update(0.1f);
    }
    // Requests reward `kind`, watches for `watch` seconds, presses close; returns what the requester heard.
    std::vector<AdResult> Watch(int kind, float watch = SimulatedAdNetwork::REWARDED_LENGTH + 0.2f) {
        // A list and not a single value, so an answer given twice shows up as two entries. The
        // handler writes to this local, so the answer has to come before Watch returns; the 1.5
        // seconds after the close leave room for a delayed completion and for the next load.
        std::vector<AdResult> heard;
        AdManager::Instance()->ShowRewardedAd(kind, [&heard](AdResult r) { heard.push_back(r); });
        Run(watch);
        network->PressClose();
        Run(1.5f);
        return heard;
    }

    std::shared_ptr<SimulatedAdNetwork> network;
    std::array<int, AdManager::REWARD_KINDS> paid{};
    LogCapture log;
};

}  // namespace

TEST_F(AdManagerTest, EachRewardIsPaidOnceForAWatchedVideoAndTheNextOneIsLoadedAtOnce) {
    AdManager& ads = Start();
    EXPECT_TRUE(ads.IsRewardedLoaded());
    EXPECT_TRUE(ads.IsInterstitialLoaded());
    for (int kind = 0; kind < AdManager::REWARD_KINDS; ++kind) {
        EXPECT_EQ(Watch(kind), std::vector<AdResult>{AdResult::Completed}) << kind;
        EXPECT_EQ(paid[static_cast<std::size_t>(kind)], 1) << kind;
        // The video just watched used up the loaded ad, so this holds only if another was loaded
        // without being asked for.
        EXPECT_TRUE(ads.IsRewardedLoaded()) << kind;
    }
    EXPECT_EQ(Watch(AdManager::REWARD_COINS), std::vector<AdResult>{AdResult::Completed});
    EXPECT_EQ(paid[AdManager::REWARD_COINS], 2);
}

TEST_F(AdManagerTest, InjectedFaultsPayNothingTellTheRequesterAndLeaveTheNextRequestServed) {
    struct Case {
        const char* name;
        AdFaults faults;
        AdResult heard;
        int paidCoins;
    };
    const Case cases[] = {
        {"closed early", {.closeEarly = true}, AdResult::ClosedEarly, 0},
        {"completion reported twice", {.completeTwice = true}, AdResult::Completed, 1},
        {"completion after a delay", {.completionDelay = 0.5f}, AdResult::Completed, 1},
    };
    for (const Case& c : cases) {
        // A fresh manager and zeroed counters per case, so paidCoins is an absolute number.
        Reset();
        Start();
        // Set after Start, so the ad loads normally and the fault touches only the showing.
        network->faults = c.faults;
        EXPECT_EQ(Watch(AdManager::REWARD_COINS), std::vector<AdResult>{c.heard}) << c.name;
        EXPECT_EQ(paid[AdManager::REWARD_COINS], c.paidCoins) << c.name;
        // The same manager goes on without the fault. For the completion reported twice the count
        // goes from 1 to 2, which shows that nothing was left over from the faulty video.
        network->faults = {};
        EXPECT_EQ(Watch(AdManager::REWARD_COINS), std::vector<AdResult>{AdResult::Completed}) << c.name;
        EXPECT_EQ(paid[AdManager::REWARD_COINS], c.paidCoins + 1) << c.name;
    }
}

TEST_F(AdManagerTest, WithoutAnAdLoadedTheRequesterHearsNotAvailableAndALoadIsAskedFor) {
    struct Case {
        const char* name;
        AdFaults faults;
    };
    for (const Case& c : {Case{"no fill", {.noFill = true}}, Case{"failed to load", {.failToLoad = true}},
                          Case{"no network", {.failInit = true}}}) {
        Reset();
        // Set before Start, unlike the faults of the showing, because initialising and the first
        // load happen inside it.
        network->faults = c.faults;
        AdManager& ads = Start();
        EXPECT_FALSE(ads.IsRewardedLoaded()) << c.name;
        EXPECT_EQ(Watch(AdManager::REWARD_LIFE), std::vector<AdResult>{AdResult::NotAvailable}) << c.name;
        EXPECT_EQ(paid[AdManager::REWARD_LIFE], 0) << c.name;
        // The network recovers: the load the failed request asked for lets the next one through.
        network->faults = {};
        // The recovery is checked only for the two load faults, where the network itself did
        // start.
        if (!c.faults.failInit) {
            ads.ShowRewardedAd(AdManager::REWARD_LIFE);  // asks for a load
            Run(1);
            EXPECT_EQ(Watch(AdManager::REWARD_LIFE), std::vector<AdResult>{AdResult::Completed}) << c.name;
            // Two requests were made since the recovery, and a count of 1 shows that the first
            // only brought the load and paid nothing.
            EXPECT_EQ(paid[AdManager::REWARD_LIFE], 1) << c.name;
        }
    }
}

TEST_F(AdManagerTest, AVideoThatEndsAfterItsPageClosedPaysOnceAndTellsNoOne) {
    Start();
    network->faults.completionDelay = 1;
    int heard = 0;
    {
        // Stands for the page by its lifetime alone; the value is never read. The test holds the
        // only other reference, so the page ends with this block unless the manager keeps it
        // alive.
        auto page = std::make_shared<int>(0);
        AdManager::Instance()->ShowRewardedAd(AdManager::REWARD_DESTROY_PLANK, [&heard](AdResult) { ++heard; }, page);
        Run(SimulatedAdNetwork::REWARDED_LENGTH + 0.2f);
        // No time is stepped between the close and the end of the block, so the completion,
        // delayed by 1 second, is still pending when the page goes. Run(2) then lets it arrive.
        network->PressClose();
    }  // the page goes while the completion is on its way
    Run(2);
    EXPECT_EQ(paid[AdManager::REWARD_DESTROY_PLANK], 1);
    EXPECT_EQ(heard, 0);
}

TEST_F(AdManagerTest, OneManagerPerProcessAndInterstitialsPayNothing) {
    AdManager& ads = Start();
    const int loads = network->loadsRequested();
    auto second = std::make_shared<SimulatedAdNetwork>();
    // Has no effect while a manager exists: the instance stays the same and the second network is
    // never asked for an ad.
    AdManager::Init(second, Settings());
    EXPECT_EQ(AdManager::Instance(), &ads);
    EXPECT_EQ(second->loadsRequested(), 0);

    // Selects a paying reward first, so the zero counts below show that an interstitial ignores
    // the selection.
    ads.index = AdManager::REWARD_COINS;
    ads.ShowInterstitialAd();
    EXPECT_TRUE(network->IsShowing());
    Run(SimulatedAdNetwork::INTERSTITIAL_LENGTH + 0.2f);
    network->PressClose();
    Run(1);
    EXPECT_EQ(paid, (std::array<int, AdManager::REWARD_KINDS>{}));
    EXPECT_TRUE(ads.IsInterstitialLoaded());  // reloaded for the next spin
    EXPECT_GT(network->loadsRequested(), loads);
}

TEST(AppServicesInitTest, StartsOnceAndReportsTheCheck) {
    for (auto status : {Platform::DependencyStatus::Available, Platform::DependencyStatus::UnavailableMissing}) {
        LogCapture log;
        auto services = std::make_shared<Platform::SimulatedAppServices>();
        services->status = status;
        AppServicesInit init(services);
        init.InitializeServices();
        // The repeated call must add nothing: one instance when the check succeeds, one logged
        // error when it fails.
        init.InitializeServices();
        EXPECT_EQ(services->instancesCreated, 0);  // the check completes on a later frame
        services->Update();
        const bool ok = status == Platform::DependencyStatus::Available;
        EXPECT_EQ(services->instancesCreated, ok ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Error), ok ? 0 : 1);
        EXPECT_EQ(log.Contains("[App Services]: Could not resolve all app services dependencies: UnavailableMissing",
                               LogLevel::Error),
                  !ok);
    }
}
