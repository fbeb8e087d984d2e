// The fortune wheel: three spins per run that pay what the wheel shows, the refused fourth, the interstitial
// after the last, a close during the spin, back ignored while turning, the weighted choice, and the
// settings store the last amount lives in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../platform/ui/UiFixture.h"
#include "economy/CurrenciesController.h"
#include "framework/save/SaveController.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "ui/wheel/Demo.h"
#include "ui/wheel/FortuneSpinWheelController.h"
#include "ui/wheel/FortuneWheel.h"
#include "ui/wheel/SpinWheelBuilder.h"
#include "ui/wheel/SpinWheelRewardScreen.h"
#include "ui/wheel/WheelScreenMove.h"

namespace UiTesting {

using namespace Tallowick;
namespace fs = std::filesystem;
using Platform::LogCapture;
using Platform::LogLevel;

// Fixture that opens a real wheel screen on top of its own save folder, settings store and
// currency set. The interstitial is replaced by a counter, so the tests can check when it would be
// shown.
class WheelTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static int counter = 0;
        // Process id and counter together give each test of a run its own folder, so parallel runs
        // don't share saves.
        dir_ = fs::temp_directory_path() / ("tw_wheel_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Must come before the stores are loaded, so that they work in the temporary folder.
        Storage::SetPersistentDataPath(dir_.string());
        KeyValueStore::Load();
        SaveController::Init(0, false, -1);
        CurrenciesDatabase db;
        db.currencies.push_back(Currency{});
        CurrenciesController::Init(db);
        Demo::ResetRun();
        // A fixed seed makes the spins the same on each run.
        Random::InitState(7);
        canvas = MakeCanvas("UI");
        screen = SpinWheelBuilder::Build(*canvas);
        screen.demo->showInterstitial = [this] { ++interstitials; };
        screen.controller->Open();
        // A little over a second, for the opening move to finish before a test presses anything.
        Frames(70);
    }
    void TearDown() override {
        // The stores are shut down before their folder is removed, so nothing is written into it
        // afterwards.
        CurrenciesController::Shutdown();
        SaveController::Shutdown();
        KeyValueStore::Reset();
        fs::remove_all(dir_);
        UiFixture::TearDown();
    }
    int Coins() const { return CurrenciesController::Get(CurrencyType::Coins); }
    GameObject& Reward() const { return *screen.controller->RewardScreen; }
    std::string Caption() const { return screen.demo->uiSpinButtonText->text(); }
    fs::path dir_;
    GameObject* canvas = nullptr;
    SpinWheelScreen screen;
    int interstitials = 0;
};

TEST_F(WheelTest, ThreeSpinsPayWhatTheWheelShowsAndTheFourthWaitsForTheNextRun) {
    EXPECT_EQ(screen.demo->RemainingSpins->text(), "remaining spins : 03");
    // Taken as a baseline, so the test does not depend on the starting balance.
    int expected = Coins();
    for (int spin = 1; spin <= 3; ++spin) {
        ASSERT_TRUE(screen.demo->OnSpinClicked()) << spin;
        EXPECT_EQ(Caption(), "Spinning");
        EXPECT_FALSE(screen.demo->uiSpinButton->interactable());
        EXPECT_FALSE(screen.demo->OnSpinClicked()) << "a second press while turning";
        // The duration is in seconds and the cast rounds down; two more frames make sure the spin
        // has ended.
        Frames(static_cast<int>(screen.wheel->spinDuration * 60) + 2);
        // Read back from the angle at which the wheel stopped, so the payout is compared with what
        // the player sees and not with the internal choice.
        const WheelPiece& shown = screen.wheel->pieces[screen.wheel->PieceAt(screen.wheel->Angle())];
        expected += shown.Amount;
        EXPECT_EQ(Coins(), expected) << spin;
        EXPECT_EQ(KeyValueStore::GetInt("SWR"), shown.Amount);
        EXPECT_TRUE(Reward().activeSelf());
        EXPECT_EQ(Reward().GetComponent<SpinWheelRewardScreen>()->RewardCoinsAmount->text(),
                  std::to_string(shown.Amount) + " Coins");
        EXPECT_EQ(interstitials, spin == 3 ? 1 : 0);
        Reward().GetComponent<SpinWheelRewardScreen>()->CollectBtn();
    }
    EXPECT_EQ(Caption(), "COMPLETED");
    EXPECT_FALSE(screen.demo->uiSpinButton->interactable());
    EXPECT_FALSE(screen.demo->OnSpinClicked());
    // Five idle seconds, in which a delayed second payout or interstitial would show up.
    Frames(300);
    EXPECT_EQ(Coins(), expected);
    EXPECT_EQ(interstitials, 1);

    // Reopened in the same run: still spent. A new run gives three again.
    screen.demo->Setup();
    EXPECT_EQ(Caption(), "COMPLETED");
    // Setup alone keeps the spent count, as reopening the screen must not grant new spins; only a
    // new run clears it.
    Demo::ResetRun();
    screen.demo->Setup();
    EXPECT_EQ(Caption(), "SPIN");
    EXPECT_TRUE(screen.demo->OnSpinClicked());
}

TEST_F(WheelTest, ClosedDuringTheSpinItPaysOnceAndBackWaitsForTheWheel) {
    const int before = Coins();
    ASSERT_TRUE(screen.demo->OnSpinClicked());
    Frames(30);
    EXPECT_FALSE(screen.controller->OnBackBtnClick());  // ignored while turning
    EXPECT_TRUE(screen.controller->IsOpen());
    // Deactivating ends the spin and pays at once: the balance is read on the next line with no
    // frame in between.
    screen.root->SetActive(false);  // the screen goes away mid-spin
    const int paid = Coins() - before;
    EXPECT_EQ(paid, screen.wheel->pieces[screen.wheel->PieceAt(screen.wheel->Angle())].Amount);
    screen.root->SetActive(true);
    // Long enough for the interrupted spin to have run out, had it resumed; the balance must not
    // move again.
    Frames(300);
    EXPECT_EQ(Coins() - before, paid);
    EXPECT_TRUE(screen.controller->OnBackBtnClick());
    Frames(70);
    EXPECT_FALSE(Reward().activeSelf());
    EXPECT_FLOAT_EQ(screen.root->GetComponent<RectTransform>()->anchoredPosition().x,
                    FortuneSpinWheelController::AWAY_TO_MENU);
}

TEST_F(WheelTest, SpinsLandOnTheChosenPieceInProportionToTheChances) {
    FortuneWheel& wheel = *screen.wheel;
    // The last value is the chance. With a sum of 100 the pieces cover 0 to 0.5, nothing, 0.5 to
    // 0.8 and 0.8 to 1.
    wheel.pieces = {{0, "a", 1, 50}, {1, "b", 2, 0}, {2, "c", 3, 30}, {3, "d", 4, 20}};
    std::vector<int> landed(4, 0);
    wheel.onSpinEnd = [&landed](const WheelPiece& p) { ++landed[p.Index]; };
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(wheel.Spin());
        // Ends the spin without running frames, which keeps 400 spins quick.
        wheel.FinishNow();
    }
    EXPECT_EQ(landed[1], 0);
    // For 400 draws at one half the standard deviation is 0.025, so 0.08 leaves more than three of
    // them.
    EXPECT_NEAR(landed[0] / 400.0, 0.5, 0.08);
    EXPECT_NEAR(landed[2] / 400.0, 0.3, 0.08);
    EXPECT_NEAR(landed[3] / 400.0, 0.2, 0.08);
    // The borders belong to the upper piece: 0.5 already gives piece 2, passing over piece 1 with
    // its empty range.
    const std::pair<float, int> picks[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 2}, {0.79f, 2}, {0.8f, 3}, {0.9999f, 3}};
    for (auto [unit, piece] : picks) EXPECT_EQ(wheel.PickPiece(unit), piece) << unit;
    // With no chance above zero there is nothing to choose, so the spin is refused.
    wheel.pieces = {{0, "x", 1, 0}};
    EXPECT_FALSE(wheel.Spin());
}

TEST(WheelScreenMove, ElasticEaseStartsAndEndsInPlaceAndOvershoots) {
    EXPECT_FLOAT_EQ(WheelScreenMove::Elastic(0), 0);
    EXPECT_FLOAT_EQ(WheelScreenMove::Elastic(1), 1);
    float peak = 0;
    // Samples only between the ends, where the ease must go past 1 but stay below 1.5.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, WheelScreenMove::Elastic(i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.5f);
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No counter here: the folder is wiped both before and after each test, so the tests can
        // use the same name in turn.
        dir_ = fs::temp_directory_path() / ("tw_kv_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "settings.json").string();
    }
    void TearDown() override {
        KeyValueStore::Reset();
        fs::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Load.
    void WriteRaw(const std::string& text) { std::ofstream(path_) << text; }
    fs::path dir_;
    std::string path_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveARestart) {
    KeyValueStore::Load(path_);
    KeyValueStore::SetInt("SWR", 250);
    KeyValueStore::SetString("name", "tallow");
    // Loading the same path again stands in for a restart; there is no explicit save, so the
    // setters alone must have got the values to disk.
    KeyValueStore::Load(path_);
    EXPECT_EQ(KeyValueStore::GetInt("SWR"), 250);
    EXPECT_EQ(KeyValueStore::GetString("name"), "tallow");
    EXPECT_EQ(KeyValueStore::GetInt("missing", -3), -3);
    EXPECT_EQ(KeyValueStore::GetInt("name", 9), 9);  // a text is not a number
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsKeptAsideAndReplaced) {
    // A cut-off object, valid JSON that is not an object, and bytes that are no JSON at all must
    // be handled alike.
    for (const char* broken : {"{\"SWR\": 4", "[1, 2]", "\x01\x02garbage"}) {
        WriteRaw(broken);
        LogCapture log;
        KeyValueStore::Load(path_);
        EXPECT_EQ(KeyValueStore::GetInt("SWR", -1), -1) << broken;
        ASSERT_FALSE(KeyValueStore::KeptAsidePath().empty()) << broken;
        std::ifstream aside(KeyValueStore::KeptAsidePath());
        // The copy must match the broken file exactly, so its content can still be recovered.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), broken);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        KeyValueStore::SetInt("SWR", 10);
        KeyValueStore::Load(path_);
        EXPECT_EQ(KeyValueStore::GetInt("SWR"), 10) << broken;
        // Removed so that the next round can only find a copy it made itself.
        fs::remove(KeyValueStore::KeptAsidePath());
    }
}

}  // namespace UiTesting
