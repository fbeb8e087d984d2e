// Coins and power-ups without the pages: balances and their records, promised credits, amount formatting,
// purchases, selection and use, the freeze and the countdown's pause holders, the content checks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "../platform/ui/UiFixture.h"
#include "economy/CurrenciesController.h"
#include "economy/CurrenciesHelper.h"
#include "economy/UICurrencyButton.h"
#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "game/timer/ITimerHost.h"
#include "game/timer/LevelTimer.h"
#include "leveldata/GameData.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "powerups/PUController.h"
#include "powerups/PUTimerBehavior.h"
#include "powerups/PUUIPopups.h"

namespace UiTesting {

using namespace Tallowick;
namespace fs = std::filesystem;

// Amounts from 1000 up get a letter and lose their trailing zeros, so 12000 is 12K and 1250 is
// 1.25K. Thousands are cut, not rounded: 999999 stays 999K instead of turning into 1000K. The top
// of the int range, 2147483647, is expected as 2.15B, which is rounded. A change to the formatter
// has to keep both.
TEST(CurrenciesHelper, FormatAcrossTheBoundaries) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},         {-5, "-5"},       {999, "999"},     {1000, "1K"},      {1250, "1.25K"},
        {1500, "1.5K"},   {10000, "10K"},   {10500, "10.5K"}, {12000, "12K"},    {100000, "100K"},
        {123456, "123K"}, {999999, "999K"}, {1000000, "1M"},  {2500000, "2.5M"}, {INT_MAX, "2.15B"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(CurrenciesHelper::Format(value), text) << value;
}

// Gives each test its own save directory and a fresh save, but starts neither controller: a test
// calls their Init itself, with databases built in code, so default balances and stocks are chosen
// per test. Both controllers are static, so what a test changes in them lasts until TearDown or
// Restart.
class EconomyTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static int counter = 0;
        // GoogleTest builds a new fixture object per test, so the counter has to be static to go
        // on rising. The process id keeps test processes running side by side apart.
        dir_ = fs::temp_directory_path() /
               ("tw_economy_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // A process id can come round again, and records left under the same name would make a
        // first start look like a later one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The path is set before the save controller starts, so that records are read from this
        // test's directory from the outset.
        Platform::Storage::SetPersistentDataPath(dir_.string());
        SaveController::Init(0, false, -1);
        GameData data;
        data.gameplayTimer.enabled = true;
        GameData::SetCurrent(data);
    }
    void TearDown() override {
        // The services end before the directory they save to is deleted, and the base fixture goes
        // last, the reverse of the set-up.
        GameServices::Teardown();
        fs::remove_all(dir_);
        UiFixture::TearDown();
    }
    // A new process: what was saved is read again.
    void Restart() {
        // Saving comes first, while the controllers still hold their state; this is also the save
        // point that pays promised credits. The controllers then let go before the save controller
        // shuts down, since power-up settings point into its records.
        SaveController::SaveOnQuit();
        PUController::Reset();
        CurrenciesController::Shutdown();
        SaveController::Shutdown();
        // Only the save is opened again. The caller must run Init on the controllers it needs, and
        // subscribe again to their events.
        SaveController::Init(0, false, -1);
    }
    // Only the default amount is filled in; the currency type keeps its initial value, which the
    // tests read back as coins.
    static CurrenciesDatabase Coins(int defaultAmount) {
        CurrenciesDatabase db;
        Currency c;
        c.defaultAmount = defaultAmount;
        db.currencies.push_back(c);
        return db;
    }
    // Four power-ups on the same terms: 100 coins buy 2 pieces. The purchase tests count on these
    // numbers, for example 500 coins falling to 400 while the stock goes from 0 to 2.
    static PUDatabase PowerUps(int stock = 1) {
        PUDatabase db;
        for (PUType t : {PUType::DestroyPlank, PUType::AddExtraHole, PUType::RemoveScrew, PUType::Timer}) {
            PUSettings s;
            s.type = t;
            s.defaultAmount = stock;
            s.price = 100;
            s.purchaseAmount = 2;
            db.powerUps.push_back(s);
        }
        return db;
    }
    // Without an argument this reads the live balance; the overload with an amount builds a
    // database.
    static int Coins() { return CurrenciesController::Get(CurrencyType::Coins); }
    fs::path dir_;
};

TEST_F(EconomyTest, FirstStartGivesTheDefaultAndASavedZeroStaysZero) {
    CurrenciesController::Init(Coins(100));
    EXPECT_EQ(Coins(), 100);
    // A stored zero must be told apart from a missing record, or a player who spent everything
    // would get the 100 coins again at each start.
    CurrenciesController::Set(CurrencyType::Coins, 0);
    Restart();
    CurrenciesController::Init(Coins(100));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(EconomyTest, BalanceNeverGoesBelowZeroNorPastTheLimit) {
    CurrenciesController::Init(Coins(50));
    std::vector<int> differences;
    CurrenciesController::GetCurrency(CurrencyType::Coins)->OnCurrencyChanged().Add([&](Currency&, int d) {
        differences.push_back(d);
    });
    // A refused withdrawal takes nothing, not even the 50 that are there. A negative amount is
    // refused too, as subtracting -10 would hand out 10 coins.
    EXPECT_FALSE(CurrenciesController::Substract(CurrencyType::Coins, 51));
    EXPECT_FALSE(CurrenciesController::Substract(CurrencyType::Coins, -10));
    EXPECT_EQ(Coins(), 50);
    EXPECT_TRUE(CurrenciesController::Substract(CurrencyType::Coins, 50));
    EXPECT_EQ(Coins(), 0);
    CurrenciesController::Add(CurrencyType::Coins, 50);
    // Listeners get the signed change, not the new balance. Exactly two entries also show that the
    // two refused withdrawals raised no event.
    EXPECT_EQ(differences, (std::vector<int>{-50, 50}));
    // 50 + INT_MAX does not fit in an int; the sum has to stop at the limit instead of wrapping to
    // a negative balance.
    CurrenciesController::Add(CurrencyType::Coins, INT_MAX);
    EXPECT_EQ(Coins(), INT_MAX);
}

TEST_F(EconomyTest, OutOfRangeSavedValuesAreClampedWithAWarningNamingTheRecord) {
    CurrenciesController::Init(Coins(10));
    // The bad values are put straight into the currency and the power-up's record, past the checks
    // of Subtract and Purchase, and before the restart that writes them out.
    CurrenciesController::GetCurrency(CurrencyType::Coins)->SetAmount(-40);
    PUController::Init(PowerUps());
    PUController::GetPowerUpBehavior(PUType::Timer)->Settings().save->Amount = -3;
    Restart();
    // The capture has to be in place before both Init calls, because the warnings are logged while
    // the records are read.
    Platform::LogCapture log;
    CurrenciesController::Init(Coins(10));
    PUController::Init(PowerUps());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(PUController::Amount(PUType::Timer), 0);
    // A power-up whose record was in range keeps its stock of 1: the repair touches the faulty
    // record alone.
    EXPECT_EQ(PUController::Amount(PUType::DestroyPlank), 1);
    EXPECT_TRUE(
        log.Contains("[Currency]: the save record currency:0 held a negative balance (-40); it is set to 0.",
                     Platform::LogLevel::Warning));
    EXPECT_TRUE(
        log.Contains("[Power Ups]: the save record powerUp_Timer held a negative stock (-3); it is set to 0.",
                     Platform::LogLevel::Warning));
}

TEST_F(EconomyTest, APromisedCreditIsPaidOnceWhicheverComesFirst) {
    CurrenciesController::Init(Coins(0));
    // Settled by its animation, then again by leaving the page: once.
    int a = CurrenciesController::Promise(CurrencyType::Coins, 50);
    // A promise leaves the balance alone until it is settled. Settle returns true only for the
    // call that pays, so a caller can tell whether its landing counted.
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(CurrenciesController::Settle(a));
    EXPECT_FALSE(CurrenciesController::Settle(a));
    EXPECT_EQ(Coins(), 50);
    // A save point (focus loss, quit) before it lands pays it, and the landing later pays nothing.
    int b = CurrenciesController::Promise(CurrencyType::Coins, 30);
    Restart();
    CurrenciesController::Init(Coins(0));
    EXPECT_EQ(Coins(), 80);
    EXPECT_FALSE(CurrenciesController::Settle(b));
    EXPECT_EQ(CurrenciesController::Promise(CurrencyType::Coins, 0), 0);
}

TEST_F(EconomyTest, APurchaseNeedsThePriceAndTakesCoinsAndGrantsStockTogether) {
    CurrenciesController::Init(Coins(99));
    PUController::Init(PowerUps(0));
    // Both events write to one list so that their order is checked as well: the coins are taken
    // before the stock is granted. Both carry the new total, and the refused purchase leaves no
    // entry.
    std::vector<std::string> seen;
    CurrenciesController::Changed().Add(
        [&](CurrencyType, int n) { seen.push_back("coins " + std::to_string(n)); });
    PUController::StockChanged().Add([&](PUType, int n) { seen.push_back("stock " + std::to_string(n)); });
    EXPECT_FALSE(PUController::PurchasePowerUp(PUType::DestroyPlank)) << "one coin short";
    EXPECT_EQ(Coins(), 99);
    EXPECT_EQ(PUController::Amount(PUType::DestroyPlank), 0);
    CurrenciesController::Add(CurrencyType::Coins, 1);
    EXPECT_TRUE(PUController::PurchasePowerUp(PUType::DestroyPlank));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(PUController::Amount(PUType::DestroyPlank), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 100", "coins 0", "stock 2"}));
    Restart();
    // The defaults, 99 coins and no stock, differ from the saved 0 and 2, so the values below can
    // only come from the save.
    CurrenciesController::Init(Coins(99));
    PUController::Init(PowerUps(0));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(PUController::Amount(PUType::DestroyPlank), 2);
}

TEST_F(EconomyTest, ADoubleTapOnBuyBuysOnce) {
    // 500 coins would pay for five purchases, so a second press cannot be turned down for lack of
    // money; it has to be the panel that ignores it.
    CurrenciesController::Init(Coins(500));
    PUController::Init(PowerUps(0));
    auto* popup = GameObject::Create("Popup")->AddComponent<PUUIPurchasePanel>();
    popup->Init();
    popup->Show(PUController::GetPowerUpBehavior(PUType::AddExtraHole)->Settings());
    popup->PurchasePUButton();
    popup->PurchasePUButton();
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(PUController::Amount(PUType::AddExtraHole), 2);
    EXPECT_FALSE(popup->IsOpened());
}

TEST_F(EconomyTest, WithoutVideosTheVideoPurchaseSaysSoAndGrantsNothing) {
    CurrenciesController::Init(Coins(0));
    PUController::Init(PowerUps(0));
    auto* popup = GameObject::Create("Popup")->AddComponent<PUUIPurchasePanel>();
    RectTransform* r = MakeRect(&popup->gameObject(), "Message", {0, 0}, {1, 1}, {}, {});
    popup->messageText = Text::AddLabel(*r, "", 40, Color::White());
    popup->Init();
    popup->Show(PUController::GetPowerUpBehavior(PUType::RemoveScrew)->Settings());
    popup->PurchaseRVButton();
    EXPECT_EQ(popup->messageText->text(), "Videos are not available right now");
    EXPECT_EQ(PUController::Amount(PUType::RemoveScrew), 0);
    // The panel stays open after the refusal, unlike after a purchase with coins, so the message
    // can be read.
    EXPECT_TRUE(popup->IsOpened());
}

TEST_F(EconomyTest, SelectionTogglesMovesAndATapOnNothingCostsNothing) {
    CurrenciesController::Init(Coins(0));
    PUController::Init(PowerUps());
    EXPECT_TRUE(PUController::SelectPowerUp(PUType::DestroyPlank));
    // At most one power-up is selected: choosing another drops the first without using it up.
    EXPECT_TRUE(PUController::SelectPowerUp(PUType::RemoveScrew));
    EXPECT_FALSE(PUController::GetPowerUpBehavior(PUType::DestroyPlank)->IsSelected());
    EXPECT_FALSE(PUController::SelectPowerUp(PUType::RemoveScrew)) << "a second press deselects";
    EXPECT_EQ(PUController::SelectedPU(), nullptr);
    PUController::SelectPowerUp(PUType::DestroyPlank);
    // A null element stands for a tap that hit nothing. It ends the selection, and the stock stays
    // at 1.
    PUController::ApplyToElement(nullptr, {});
    EXPECT_EQ(PUController::SelectedPU(), nullptr);
    EXPECT_EQ(PUController::Amount(PUType::DestroyPlank), 1);
}

TEST_F(EconomyTest, AnUnlockIsAcknowledgedOnceAcrossRestarts) {
    CurrenciesController::Init(Coins(0));
    PUController::Init(PowerUps());
    int unlocked = 0;
    PUController::Unlocked().Add([&](PUType) { ++unlocked; });
    PUController::UnlockPowerUp(PUType::Timer);
    PUController::UnlockPowerUp(PUType::Timer);
    EXPECT_EQ(unlocked, 1);
    Restart();
    CurrenciesController::Init(Coins(0));
    PUController::Init(PowerUps());
    // Subscribed again after the restart; otherwise the count could stay at 1 merely because
    // nobody was listening.
    PUController::Unlocked().Add([&](PUType) { ++unlocked; });
    PUController::UnlockPowerUp(PUType::Timer);
    EXPECT_EQ(unlocked, 1);
}

// A host without a timed stage: the timer gets a null stage and must still start its clock.
struct NoStage final : ITimerHost {
    const StageData* TimedStage() const override { return nullptr; }
    void OnGameplayTimerFinished() override { ++finished; }
    int finished = 0;
};

TEST_F(EconomyTest, EachPauseHolderReleasesOnlyItself) {
    NoStage host;
    LevelTimer timer(host);
    timer.InitTimer();
    ASSERT_TRUE(timer.Timer().IsActive());
    // A freeze that ends under the pause page leaves the clock stopped until the page closes.
    timer.Hold(LevelTimer::PauseHolder::Freeze);
    timer.Hold(LevelTimer::PauseHolder::PausePage);
    timer.Release(LevelTimer::PauseHolder::Freeze);
    EXPECT_FALSE(timer.Timer().IsActive());
    // Holders are kept apart, not counted. With a plain counter, two holds and two releases would
    // come to zero here and start the clock under the open pause page.
    timer.Release(LevelTimer::PauseHolder::Freeze);
    EXPECT_FALSE(timer.Timer().IsActive()) << "a second release of the same holder changes nothing";
    timer.Release(LevelTimer::PauseHolder::PausePage);
    EXPECT_TRUE(timer.Timer().IsActive());
    // Closing the replay popup during a freeze does not restart the clock.
    timer.Hold(LevelTimer::PauseHolder::Freeze);
    timer.PauseForPopup();
    timer.ResumeAfterPopup();
    EXPECT_FALSE(timer.Timer().IsActive());
    // The next stage starts while the freeze still runs: it starts stopped, and runs when the freeze ends.
    timer.StageCompleted();
    timer.InitTimer();
    EXPECT_FALSE(timer.Timer().IsActive());
    timer.Release(LevelTimer::PauseHolder::Freeze);
    EXPECT_TRUE(timer.Timer().IsActive());
}

TEST_F(EconomyTest, TheFreezeHoldsTheCountdownForItsDurationAndRefusesWhileBusy) {
    CurrenciesController::Init(Coins(0));
    // With a stock of 2, one piece is left after the first use, so the second use is refused
    // because the freeze is running and not because the stock is empty.
    PUController::Init(PowerUps(2));
    auto* freeze = PUController::GetPowerUpBehavior(PUType::Timer);
    freeze->Settings().timeFreezeDuration = 1.0f;
    EXPECT_TRUE(PUController::UsePowerUp(PUType::Timer));
    EXPECT_TRUE(freeze->IsBusy());
    ASSERT_TRUE(freeze->GetTimer());
    EXPECT_EQ(freeze->GetTimer()->Seconds(), 1);
    EXPECT_FALSE(PUController::UsePowerUp(PUType::Timer)) << "busy";
    EXPECT_EQ(PUController::Amount(PUType::Timer), 1);
    Frames(70);
    EXPECT_FALSE(freeze->IsBusy());
    EXPECT_EQ(freeze->GetTimer(), nullptr);
    // A freeze of no length is refused and costs nothing.
    freeze->Settings().timeFreezeDuration = 0;
    EXPECT_FALSE(PUController::UsePowerUp(PUType::Timer));
    EXPECT_EQ(PUController::Amount(PUType::Timer), 1);
}

TEST_F(EconomyTest, BrokenContentNamesFileEntryAndField) {
    // Each text pairs one broken entry with the part of the message that must point to it. Of two
    // entries of the same type the second is blamed, hence index 1, and an unknown field is an
    // error instead of being skipped.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"powerUps": [{"type": "Hammer"}]})", "powerups.json: powerUps[0].type"},
        {R"({"powerUps": [{"type": "Timer"}, {"type": "Timer"}]})", "powerUps[1].type"},
        {R"({"powerUps": [{"type": "Timer", "timeFreezeDuration": 0}]})", "powerUps[0].timeFreezeDuration"},
        {R"({"powerUps": [{"type": "Timer", "price": -1}]})", "powerUps[0].price"},
        {R"({"powerUps": [{"type": "Timer", "colour": "#fff"}]})", "unknown field \"colour\""},
    };
    // The content root is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const std::string old = ContentPaths::Root();
    ContentPaths::SetRoot(dir_.string());
    for (auto [json, expected] : cases) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before Load opens the file. Each round overwrites the one before.
        std::ofstream(dir_ / "powerups.json") << json;
        try {
            PUDatabase::Load("powerups.json");
            ADD_FAILURE() << json << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    std::ofstream(dir_ / "currencies.json")
        << R"({"currencies": [{"currencyType": "Gems", "defaultAmount": 1}]})";
    try {
        CurrenciesDatabase::Load("currencies.json");
        ADD_FAILURE() << "an unknown currency was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("currencies.json: currencies[0].currencyType"),
                  std::string::npos)
            << e.what();
    }
    ContentPaths::SetRoot(old);
}

}  // namespace UiTesting

namespace UiTesting {

TEST_F(EconomyTest, APricedButtonFollowsTheBalanceAndChargesOncePerPress) {
    CurrenciesController::Init(Coins(100));
    GameObject* canvas = MakeCanvas();
    // The tap further down aims at this same point, the position given to the button.
    Button* b = MakeButton(canvas, "Buy", {540, 960}, {300, 120});
    auto* priced = b->gameObject().AddComponent<UICurrencyButton>();
    priced->button = b;
    priced->buttonText = Text::AddLabel(*MakeRect(&b->gameObject(), "Price", {0, 0}, {1, 1}, {}, {}), "", 40,
                                        Color::White());
    int bought = 0;
    priced->Purchased().Add([&] { ++bought; });
    priced->Init(100, CurrencyType::Coins);
    priced->Init(100, CurrencyType::Coins);  // a second set-up must not charge twice
    EXPECT_EQ(priced->buttonText->text(), "100");
    EXPECT_TRUE(b->interactable()) << "the price equals the balance";
    Frames(1);
    Tap({540, 960});
    Frames(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(b->interactable());
    // No frame runs and Init is not called again before the check, so the button has to react to
    // the balance change itself: 150 coins cover the price of 100.
    CurrenciesController::Add(CurrencyType::Coins, 150);
    EXPECT_TRUE(b->interactable());
}

}  // namespace UiTesting
