// The skin store page with its shop row: the tiles scroll sideways while taps on them still buy and select,
// and the shop's entries (content/shop.json) pay once and hide when they no longer make sense.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "../platform/ui/UiFixture.h"
#include "ads/AdManager.h"
#include "economy/CurrenciesController.h"
#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "platform/render/Camera.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "powerups/PUController.h"
#include "powerups/PUReward.h"
#include "skins/BoardSkins.h"
#include "skins/SkinsController.h"
#include "skins/store/SkinStoreController.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/pages/store/UISkinStore.h"
#include "ui/rewards/Rewards.h"
#include "ui/rewards/ShopEntries.h"

namespace UiTesting {

using namespace Tallowick;

namespace {

// The six board skins as products p0.., after `placeholders` tiles of skins to come.
SkinStoreDatabase Products(int placeholders) {
    const char* skins[] = {"Skin Wood", "Skin Metal", "Skin Candy", "Skin Night", "Skin Paper", "Skin Slate"};
    SkinStoreDatabase db;
    db.tabs.resize(1);
    for (int i = 0; i < 6 + placeholders; ++i) {
        SkinStoreProductData p;
        p.uniqueId = "p" + std::to_string(i);
        p.name = p.uniqueId;
        p.isDummy = i < placeholders;
        p.skinId = p.isDummy ? "" : skins[i - placeholders];
        p.cost = 100;
        db.products.push_back(p);
    }
    return db;
}

}  // namespace

// 1000 coins, the board skins, and the store page alone on a 1080 x 1920 screen.
class StorePageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("tw_storepage_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        Platform::Storage::SetPersistentDataPath(dir_.string());
        SaveController::Init(0, false, -1);
        CurrenciesDatabase coins;
        coins.currencies.push_back(Currency{});
        CurrenciesController::Init(coins);
        CurrenciesController::Set(CurrencyType::Coins, 1000);
        BoardSkins::Init();
        GameObject::Create("Camera")->AddComponent<Camera>()->SetTargetSize(1080, 1920);
    }
    void TearDown() override {
        UiFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }
    UISkinStore& Open(int placeholders) { return Open(Products(placeholders)); }
    UISkinStore& Open(SkinStoreDatabase products) {
        SkinStoreController::Init(*SkinsController::Instance(), std::move(products));
        GameObject* root = MakeCanvas("UI");
        root->AddComponent<CanvasScaler>();
        page_ = UISkinStore::Build(*root);
        auto* ui = root->AddComponent<UIController>();
        ui->Init();
        ui->InitPages();
        UIController::ShowPage(page_);
        Frames(40);
        return *page_;
    }
    static Vector2 ScreenOf(const std::string& id) {
        UIId* e = UIId::Find(id);
        return e ? e->CheckPress().screen : Vector2{};
    }
    static bool Pressable(const std::string& id) {
        UIId* e = UIId::Find(id);
        return e && e->CheckPress().pressable;
    }
    static bool Selected(const char* skin) { return SkinsController::Instance()->IsSkinSelected(skin); }
    static int Coins() { return CurrenciesController::Get(CurrencyType::Coins); }

    std::filesystem::path dir_;
    UISkinStore* page_ = nullptr;
};

TEST_F(StorePageTest, MoreTilesThanFitScrollSidewaysAndATapStillBuys) {
    UISkinStore& page = Open(2);  // four columns of two in a strip three wide
    EXPECT_TRUE(page.scroll->enabled());
    EXPECT_TRUE(page.scrollbar->gameObject().activeInHierarchy());
    EXPECT_FALSE(Pressable("store/product/p6")) << "the fourth column starts out of view";
    const Vector2 metal = ScreenOf("store/product/p3");

    // A drag that starts on a tile scrolls and neither buys nor selects.
    Drag(metal, metal - Vector2{500, 0}, 8);
    Frames(90);  // the fling ends, the strip springs back to its end
    EXPECT_NEAR(page.ScrollPosition(), 1.0f, 0.01f);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(Selected("Skin Wood"));
    EXPECT_TRUE(Pressable("store/product/p6"));

    // A press that wanders less than the drag threshold is a tap: it buys, and the strip stays put.
    const Vector2 paper = ScreenOf("store/product/p6");
    Drag(paper, paper + Vector2{4, 3}, 2);
    Frames(5);
    EXPECT_EQ(Coins(), 900);
    EXPECT_TRUE(Selected("Skin Paper"));
    EXPECT_NEAR(page.ScrollPosition(), 1.0f, 0.01f) << "the redraw after a purchase keeps the place";

    // Showing the page again starts at the first column.
    UIController::HidePage<UISkinStore>();
    Frames(60);
    UIController::ShowPage(page_);
    Frames(40);
    EXPECT_NEAR(page.ScrollPosition(), 0.0f, 0.01f);
}

TEST_F(StorePageTest, TilesThatFitStayStillAndCentred) {
    UISkinStore& page = Open(0);
    EXPECT_FALSE(page.scroll->enabled());
    EXPECT_FALSE(page.scrollbar->gameObject().activeInHierarchy());
    const Vector2 before = ScreenOf("store/product/p0");
    Drag(before, before - Vector2{400, 0}, 8);
    Frames(30);
    EXPECT_NEAR(ScreenOf("store/product/p0").x, before.x, 0.5f);
    for (int i = 1; i < 6; ++i)  // all in view (p0, the skin in use, ignores taps)
        EXPECT_TRUE(Pressable("store/product/p" + std::to_string(i))) << i;
    // Down each column first; left and right margins match, so the strip is centred in the panel.
    EXPECT_NEAR(ScreenOf("store/product/p1").x, before.x, 0.5f);
    EXPECT_NEAR(before.x + ScreenOf("store/product/p4").x, 1080, 1);
}

TEST_F(StorePageTest, ADoubleTapBuysOnceAndASkinInUseThatIsNotForSaleLeavesThePreviewEmpty) {
    SkinStoreDatabase db = Products(0);
    db.products.erase(db.products.begin());  // Wood, the skin in use, is not sold
    UISkinStore& page = Open(std::move(db));
    EXPECT_FALSE(page.previewImage->gameObject().activeSelf());
    EXPECT_EQ(page.previewName->text(), "");

    // p1 (Metal) is the tab's first product and so owned already; p2 (Candy) is for sale.
    const Vector2 candy = ScreenOf("store/product/p2");
    Tap(candy);
    Frames(1);
    Tap(candy);  // the second tap of a double tap finds the skin owned and in use
    Frames(3);
    EXPECT_EQ(Coins(), 900);
    EXPECT_TRUE(Selected("Skin Candy"));
    EXPECT_TRUE(page.previewImage->gameObject().activeSelf());
    EXPECT_EQ(page.previewName->text(), "p2");

    // Each redraw shows the picture drawn the first time, not a new texture.
    const Platform::Texture* candyPicture = page.previewImage->sprite().texture.get();
    Tap(ScreenOf("store/product/p1"));
    Frames(3);
    EXPECT_TRUE(Selected("Skin Metal"));
    Tap(ScreenOf("store/product/p2"));
    Frames(3);
    EXPECT_EQ(page.previewImage->sprite().texture.get(), candyPicture);
    EXPECT_EQ(Coins(), 900);
}

TEST_F(StorePageTest, TheVideoForCoinsPaysWhatItsButtonShowsAndTheButtonComesBackWhateverTheEnding) {
    SkinStoreDatabase db = Products(0);
    db.coinsForAdsAmount = 250;
    UISkinStore& page = Open(std::move(db));
    EXPECT_EQ(page.coinsForAdsText->text(), "GET\n250");
    struct Case {
        const char* name;
        Platform::AdFaults faults;
        int paid;
    };
    const Case cases[] = {
        {"watched", {}, 250},
        {"closed early", {.closeEarly = true}, 0},
        {"no fill", {.noFill = true}, 0},
    };
    for (const Case& c : cases) {
        AdManager::Shutdown();
        auto network = std::make_shared<Platform::SimulatedAdNetwork>();
        network->faults = c.faults;
        AdSettings settings;
        settings.gameId = "1234567";
        AdManager::Init(network, settings);
        auto run = [&](float seconds) {
            for (float t = 0; t < seconds; t += 0.1f) {
                network->Update(0.1f);
                Frames(1);
            }
        };
        run(1);
        const int before = Coins();
        Tap(ScreenOf("store/coins-ad"));
        Frames(1);
        run(Platform::SimulatedAdNetwork::REWARDED_LENGTH + 0.2f);
        network->PressClose();
        run(1.5f);
        EXPECT_EQ(Coins(), before + c.paid) << c.name;
        EXPECT_TRUE(page.coinsForAdsButton->interactable()) << c.name;
    }
    AdManager::Shutdown();
}

// The shop's entries, as content describes them.
class ShopEntryTest : public StorePageTest {
protected:
    void SetUp() override {
        StorePageTest::SetUp();
        PUDatabase db;
        PUSettings s;
        s.type = PUType::DestroyPlank;
        s.defaultAmount = 1;
        db.powerUps.push_back(s);
        PUController::Init(db);
        canvas_ = MakeCanvas("Shop");
    }
    RewardsHolder* Entry(const char* json) {
        ShopDatabase db = ShopDatabase::Parse(json);
        return ShopEntries::Build(*canvas_, db.entries.at(0), {0, 0}, {320, 240});
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(ShopEntryTest, APowerUpPackPaysItsStockOncePerPurchaseAndASoldOnceEntryHides) {
    auto* pack = static_cast<CurrencyRewardsHolder*>(Entry(R"({"entries": [{"id": "pack", "kind": "coins",
        "price": 400, "once": true, "rewards": [{"powerUp": "DestroyPlank", "amount": 2}, {"coins": 5}]}]})"));
    Frames(1);
    ASSERT_TRUE(Pressable("shop/pack"));
    const Vector2 at = ScreenOf("shop/pack");
    Tap(at);
    Frames(1);
    Tap(at);  // the second tap of a double tap finds the entry gone
    Frames(2);
    EXPECT_EQ(PUController::Amount(PUType::DestroyPlank), 3);
    EXPECT_EQ(Coins(), 605);
    EXPECT_FALSE(pack->gameObject().activeSelf());
    EXPECT_FALSE(pack->Purchase());
    Frames(70);  // the "+2" floats away and hides
    // Made again (the next showing), the entry stays hidden: its record says it was sold.
    EXPECT_FALSE(Entry(R"({"entries": [{"id": "pack", "kind": "coins", "price": 400, "once": true,
        "rewards": [{"powerUp": "DestroyPlank", "amount": 2}]}]})")->gameObject().activeSelf());
    EXPECT_EQ(PUController::Amount(PUType::DestroyPlank), 3);
}

TEST_F(ShopEntryTest, EntriesThatWouldGiveNothingHideAndTakeNothing) {
    // A power-up this game does not have, and a skin that is owned already.
    for (const char* json : {R"({"entries": [{"id": "a", "kind": "coins", "price": 10,
                                 "rewards": [{"powerUp": "Timer", "amount": 1}]}]})",
                             R"({"entries": [{"id": "b", "kind": "coins", "price": 10,
                                 "rewards": [{"skin": "Skin Wood"}]}]})"}) {
        RewardsHolder* entry = Entry(json);
        EXPECT_FALSE(entry->gameObject().activeSelf()) << json;
        EXPECT_FALSE(static_cast<CurrencyRewardsHolder*>(entry)->Purchase()) << json;
    }
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(PUController::Amount(PUType::Timer), 0);
}

TEST(ShopDatabaseTest, ABrokenEntryNamesItsFieldAndTheShippedFileReads) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"entries": [{"id": "a", "kind": "gift", "rewards": [{"coins": 1}]}]})", "entries[0].kind"},
        {R"({"entries": [{"id": "a", "kind": "coins", "rewards": [{"coins": 1}]}]})",
         "entries[0] is missing the field \"price\""},
        {R"({"entries": [{"id": "a", "kind": "timer", "cooldownMinutes": 0, "rewards": [{"coins": 1}]}]})",
         "entries[0].cooldownMinutes"},
        {R"({"entries": [{"id": "a", "kind": "coins", "price": 1, "rewards": [{"powerUp": "Hammer"}]}]})",
         "entries[0].rewards[0].powerUp"},
        {R"({"entries": [{"id": "a", "kind": "coins", "price": 1, "rewards": [{"gems": 3}]}]})",
         "entries[0].rewards[0]"},
        {R"({"entries": [{"id": "a", "kind": "coins", "price": 1, "rewards": []}]})", "entries[0].rewards"},
        {R"({"entries": [{"id": "a", "kind": "coins", "price": 1, "rewards": [{"coins": 1}]},
                         {"id": "a", "kind": "coins", "price": 1, "rewards": [{"coins": 1}]}]})",
         "entries[1].id"},
        {R"({"entries": [{"id": "a", "kind": "coins", "price": -1, "rewards": [{"coins": 1}]}]})",
         "entries[0].price"},
        {R"({"entries": [{}, {}, {}]})", "entries"},
    };
    for (const Case& c : cases) {
        try {
            ShopDatabase::Parse(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("shop.json: ") + c.message), std::string::npos)
                << e.what();
        }
    }
    Platform::LogCapture log;
    EXPECT_EQ(ShopDatabase::Load().entries.size(), 2u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace UiTesting
