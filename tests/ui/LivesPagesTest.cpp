// The lives badge and the add-lives popup on the menu: what the badge shows as lives come and go, and what
// the popup reports for each outcome of the video.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../platform/ui/UiFixture.h"
#include "ads/AdsSeam.h"
#include "economy/LivesManager.h"
#include "economy/LivesManagerBehavior.h"
#include "framework/save/SaveController.h"
#include "platform/device/Clock.h"
#include "platform/device/LinkOpener.h"
#include "platform/util/Log.h"
#include "platform/render/Camera.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/NotchSaveArea.h"
#include "ui/UIController.h"
#include "ui/pages/AddLivesPanel.h"
#include "ui/pages/LivesIndicator.h"
#include "ui/pages/LivesPagesBuilder.h"
#include "ui/pages/UIMainMenu.h"

namespace UiTesting {

using namespace Tallowick;

namespace {
// Answers inside ShowRewarded instead of some frames later, so a test can read the outcome right
// after the click. The result is set by the test before each click.
struct FakeAds final : IRewardedAds {
    RewardedResult result = RewardedResult::NotAvailable;
    int shown = 0;
    void ShowRewarded(RewardPurpose, std::function<void(RewardedResult)> onResult) override {
        ++shown;
        if (onResult) onResult(result);
    }
};
}  // namespace

class LivesPagesTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's saves. The folder is emptied first in case an earlier run with the same id left
        // it behind.
        dir_ = (std::filesystem::temp_directory_path() / ("tw_livespages_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir_);
        Platform::Storage::SetPersistentDataPath(dir_);
        Platform::Clock::SetCurrent(&clock_);
        // The data path and the clock are set before the managers start, so the save and the lives
        // begin from an empty folder and a fixed time.
        SaveController::Init(0, false, -1);
        LivesManager::Init(LivesData{});
        AdsSeam::SetProvider(&ads_);
        UIController::Reset();
        NotchSaveArea::Reset();
        GameObject::Create("Camera")->AddComponent<Camera>()->SetTargetSize(1080, 1920);
        GameObject* root = MakeCanvas("UI");
        root->AddComponent<CanvasScaler>();
        root->AddComponent<LivesManagerBehavior>();
        menu_ = LivesPagesBuilder::BuildMainMenu(*root);
        auto* ui = root->AddComponent<UIController>();
        ui->Init();
        ui->InitPages();
        UIController::ShowPage(menu_);
        Frames(2);
    }
    void TearDown() override {
        // The provider and the clock are members of this fixture while the pointers to them are
        // static, so both are cleared before the fixture is destroyed. The clock stays in place
        // until the save and the lives have been shut down.
        AdsSeam::SetProvider(nullptr);
        UIController::Reset();
        NotchSaveArea::Reset();
        UiFixture::TearDown();
        SaveController::Shutdown();
        LivesManager::Shutdown();
        Platform::Clock::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }
    LivesIndicator& Badge() { return *menu_->livesIndicator; }
    AddLivesPanel& Popup() { return *menu_->addLivesPanel; }
    bool PlusShown() { return Badge().addButton->gameObject().activeInHierarchy(); }

    std::string dir_;
    Platform::FakeClock clock_{Platform::CivilTime{2026, 5, 1, 9, 0, 0, 0}};
    FakeAds ads_;
    UIMainMenu* menu_ = nullptr;
};

TEST_F(LivesPagesTest, TheBadgeFollowsTheLives) {
    EXPECT_EQ(Badge().livesCountText->text(), "5");
    EXPECT_EQ(Badge().durationText->text(), "FULL!");
    EXPECT_FALSE(PlusShown());
    LivesManager::RemoveLife();
    EXPECT_EQ(Badge().livesCountText->text(), "4");
    EXPECT_EQ(Badge().durationText->text(), "20:00");
    EXPECT_TRUE(PlusShown());
    // The fake clock moves only when told to. 20:00 less 90 s is exactly 18:30, and the frames run
    // after it refresh the badge without taking any time off the countdown.
    clock_.AdvanceSeconds(90);
    Frames(20);  // refreshed four times a second
    EXPECT_EQ(Badge().durationText->text(), "18:30");
    // 7200 s is two hours, so the text gains an hours part, "02:00:00", where the wait for a life
    // showed just minutes and seconds.
    LivesManager::StartInfiniteLives(7200);
    Frames(20);
    EXPECT_TRUE(Badge().infinityImage->activeSelf());
    EXPECT_FALSE(Badge().livesCountText->gameObject().activeSelf());
    EXPECT_EQ(Badge().durationText->text(), "02:00:00");
}

TEST_F(LivesPagesTest, ThePopupReportsSuccessOnlyForAWatchedVideo) {
    struct Case {
        RewardedResult result;
        bool reported, success, open;
        int lives;
    } cases[] = {
        {RewardedResult::NotAvailable, false, false, true, 0},
        {RewardedResult::ClosedEarly, false, false, true, 0},
        {RewardedResult::Completed, true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // Each outcome starts from no lives, so a single life afterwards can only be the reward
        // for the watched video.
        LivesManager::SetLifes(0);
        int reports = 0;
        bool success = false;
        Popup().Show([&](bool ok) {
            ++reports;
            success = ok;
        });
        // This callback adds 100, so if the second opening replaced the first callback or was kept
        // beside it, the count would jump well past 1.
        Popup().Show([&](bool) { reports += 100; });  // a second opening is the same popup
        EXPECT_TRUE(AddLivesPanel::IsPanelOpened());
        ads_.result = c.result;
        Popup().OnButtonClick();
        EXPECT_EQ(reports, c.reported ? 1 : 0);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(Popup().IsOpened(), c.open);
        EXPECT_EQ(LivesManager::Lives(), c.lives);
        if (Popup().IsOpened()) {
            // After a video that was missing or closed early, the popup stays open and has
            // reported nothing, so the player can try again. Closing it is what gives the waiting
            // caller its answer: one report, with false.
            Popup().Hide();
            EXPECT_EQ(reports, 1) << "closing reports false once";
            EXPECT_FALSE(success);
        }
        // Gives the closing time to finish. The next case uses the same popup and has to find it
        // closed.
        Frames(30);
        EXPECT_FALSE(AddLivesPanel::IsPanelOpened());
        EXPECT_FALSE(Popup().gameObject().activeSelf());
    }
}

TEST_F(LivesPagesTest, LinkButtonsOpenOnlyWebAndStoreAddresses) {
    std::vector<std::string> opened;
    // The handler holds a reference to the local list and is itself static, so it is removed at
    // the end of the test, before the list is gone.
    Platform::LinkOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/games", true}, {"http://example.com", true}, {"market://details?id=x", true},
        {"javascript:alert(1)", false},      {"file:///etc/passwd", false}, {"", false},
        {"https://exa mple.com", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        menu_->links.moreGames = c.url;
        // A new capture for each case counts only that case's warnings. A refused address must
        // leave exactly one and an accepted address none, so a dead link button can be traced in
        // the log. An https address with a space in its host is refused too, so the scheme alone
        // is not enough.
        Platform::LogCapture log;
        menu_->MoreGamesBtnFunc();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), c.opens ? 0 : 1) << c.url;
    }
    Platform::LinkOpener::SetHandler(nullptr);
}

}  // namespace UiTesting
