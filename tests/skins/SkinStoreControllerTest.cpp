/*
 * Runs the skin store on top of the real save, currency and skins controllers, covering purchases,
 * rewarded videos, bad products, layout sums and the loading of store.json. The fixture starts
 * those systems in order of dependence, and each test that needs a store adds one through Store.
 * The controllers are reached through static calls, so they are shared by the whole process and
 * must be shut down after each test. Calling Down and then Boot imitates a restart, with only the
 * save folder carried over.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrenciesController.h"
#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"
#include "skins/SkinsController.h"
#include "skins/store/SkinStoreController.h"

using namespace Tallowick;
using Platform::LogCapture;
using Platform::LogLevel;
using Purchase = SkinStoreProductData::PurchaseType;

namespace {

// Owns the skins and hands out raw pointers to them, so it must outlive the controller that was
// given it.
class Provider final : public AbstractSkinsProvider {
public:
    explicit Provider(std::vector<std::string> ids) {
        for (auto& id : ids)
            skins.push_back(std::make_unique<AbstractSkinData>(id));
    }
    int SkinsCount() const override { return static_cast<int>(skins.size()); }
    // at() throws on a bad index instead of reading past the end. This override alone would hide
    // the base class's other overloads, hence the using line after it.
    ISkinData* GetSkinData(int i) const override { return skins.at(static_cast<std::size_t>(i)).get(); }
    using AbstractSkinsProvider::GetSkinData;
    std::vector<std::unique_ptr<AbstractSkinData>> skins;
};

// For a RewardedVideo product the cost is the number of videos to watch, not a price in coins.
SkinStoreProductData Product(std::string id, std::string skin, int cost, Purchase type = Purchase::InGameCurrency,
                             int tab = 0) {
    SkinStoreProductData p;
    p.uniqueId = std::move(id);
    p.skinId = std::move(skin);
    p.cost = cost;
    p.purchaseType = type;
    p.tabId = tab;
    return p;
}

// Skins "free", "metal", "candy", "night" (the default skin "base" is not for sale) and 499 coins.
class SkinStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder,
        // and the removal clears what an earlier run left.
        dir_ = std::filesystem::temp_directory_path() / ("tw_store_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Set before Boot so that the save system starts on this folder.
        Platform::Storage::SetPersistentDataPath(dir_.string());
        Boot();
        // Done here and not in Boot, so that a restart within a test shows the saved balance.
        CurrenciesController::Set(CurrencyType::Coins, 499);
    }
    void TearDown() override {
        Down();
        std::filesystem::remove_all(dir_);
    }
    void Boot() {
        app_ = std::make_unique<Platform::App>();
        SaveController::Init(0, false, -1);
        CurrenciesDatabase coins;
        coins.currencies.push_back(Currency{});
        CurrenciesController::Init(coins);
        SkinsController::Init({&provider_});
        selectedToken_ = SkinsController::SkinSelected().Add([this](ISkinData* s) { selected.push_back(s->ID()); });
    }
    // Stops everything in the reverse order of Boot. The listener captures this fixture, so it is
    // removed before the fixture goes away. It also runs for tests that never created a store.
    void Down() {
        SkinsController::SkinSelected().Remove(selectedToken_);
        SkinStoreController::Shutdown();
        SkinsController::Shutdown();
        CurrenciesController::Shutdown();
        SaveController::Shutdown();
        app_.reset();
    }
    // A second call in one test replaces the store; reach it through Instance() from then on, not
    // through an earlier reference.
    SkinStoreController& Store(std::vector<SkinStoreProductData> products, int tabs = 1) {
        SkinStoreDatabase db;
        db.tabs.resize(static_cast<std::size_t>(tabs));
        db.products = std::move(products);
        SkinStoreController::Init(*SkinsController::Instance(), std::move(db));
        return *SkinStoreController::Instance();
    }
    // Tests compare the address of this result with the selected container, so it has to refer to
    // the store's own element. Looks at tab 0 only.
    const SkinStoreProductContainer& Tile(int i) { return SkinStoreController::Instance()->GetProducts(0).at(static_cast<std::size_t>(i)); }
    static int Coins() { return CurrenciesController::Get(CurrencyType::Coins); }

    Provider provider_{{"base", "free", "metal", "candy", "night"}};
    std::vector<std::string> selected;
    std::filesystem::path dir_;
    std::unique_ptr<Platform::App> app_;
    uint64_t selectedToken_ = 0;
};

}  // namespace

TEST_F(SkinStoreTest, BuyingTakesThePriceOnceUnlocksAndSelects) {
    SkinStoreController& store = Store({Product("p0", "free", 0), Product("p1", "metal", 500)});
    EXPECT_TRUE(Tile(0).IsUnlocked());  // the tab's first product is always owned
    // 499 coins against a price of 500: one short, so neither the balance nor the lock may change.
    EXPECT_FALSE(store.BuyProduct(Tile(1), true, false));
    EXPECT_EQ(Coins(), 499);
    EXPECT_FALSE(Tile(1).IsUnlocked());

    CurrenciesController::Add(CurrencyType::Coins, 1);
    EXPECT_TRUE(store.BuyProduct(Tile(1), true, false));
    EXPECT_TRUE(store.BuyProduct(Tile(1), true, false));  // a second tap only selects again
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Tile(1).IsUnlocked());
    EXPECT_EQ(store.GetSelectedProductContainer(), &Tile(1));
    // Two entries for two successful calls; the refused purchase raised no selection event.
    EXPECT_EQ(selected, (std::vector<std::string>{"metal", "metal"}));

    EXPECT_TRUE(store.SelectProduct(Tile(0)));
    EXPECT_EQ(store.GetSelectedProductContainer(), &Tile(0));

    // The next save holds the price paid and the skin owned together.
    SaveController::Save(true, false);
    // The systems are rebuilt from the file, so the balance and the ownership checked below can
    // only come from the save.
    Down();
    Boot();
    Store({Product("p0", "free", 0), Product("p1", "metal", 500)});
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Tile(1).IsUnlocked());
}

TEST_F(SkinStoreTest, RewardedProductsUnlockWithTheirLastVideoAndAreNeverBoughtWithCoins) {
    // Far more than the cost of 3, so the refusal below is due to the purchase type and not to a
    // lack of coins.
    CurrenciesController::Set(CurrencyType::Coins, 10'000);
    SkinStoreController& store = Store({Product("p0", "free", 0), Product("p1", "night", 3, Purchase::RewardedVideo)});
    EXPECT_FALSE(store.BuyProduct(Tile(1), true, false));
    EXPECT_EQ(Coins(), 10'000);
    // With a cost of 3 the first two videos only count up and the third unlocks the product, which
    // also selects it.
    for (int watched = 1; watched <= 3; ++watched) {
        EXPECT_TRUE(store.AddWatchedVideo(Tile(1)));
        EXPECT_EQ(Tile(1).ProductData->RewardedVideoWatchedAmount(), watched);
        EXPECT_EQ(Tile(1).IsUnlocked(), watched == 3);
    }
    EXPECT_FALSE(store.AddWatchedVideo(Tile(1)));  // owned: no more counting
    EXPECT_EQ(store.GetSelectedProductContainer(), &Tile(1));
}

TEST_F(SkinStoreTest, BadProductsAreSkippedOrShownAsPlaceholdersAndNothingIsChargedForThem) {
    LogCapture log;
    // The product with an unknown skin stays as a placeholder, while the one on tab 7 is dropped
    // because only tab 0 exists. That leaves two of three.
    SkinStoreController& store =
        Store({Product("ghost", "gone", 5), Product("p0", "free", 0), Product("far", "metal", 5, Purchase::InGameCurrency, 7)});
    ASSERT_EQ(store.GetProducts(0).size(), 2u);
    EXPECT_TRUE(Tile(0).ProductData->isDummy);
    EXPECT_FALSE(store.BuyProduct(Tile(0), true, true));
    EXPECT_TRUE(Tile(1).IsUnlocked());  // the default unlock passes the placeholder by
    EXPECT_EQ(Coins(), 499);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);  // the unknown skin (twice: lookup, store) and the bad tab
    // The selected skin ("base") is not for sale: no product is selected.
    EXPECT_EQ(store.GetSelectedProductContainer(), nullptr);
    EXPECT_EQ(store.GetTab(3), nullptr);

    // With no tabs at all, asking for tab 0 gives an empty list rather than an error.
    Store({}, 0);
    EXPECT_EQ(SkinStoreController::Instance()->TabsCount(), 0);
    EXPECT_TRUE(SkinStoreController::Instance()->GetProducts(0).empty());
}

TEST(SkinStoreLayout, GridColumnsAndScrollbarSteps) {
    struct Case {
        int n, rows, columns;
    };
    // Products divided by rows, rounded up: 5 in 2 rows need 3 columns. Zero rows count as one, so
    // 4 products give 4 columns.
    for (Case c : {Case{5, 2, 3}, Case{6, 2, 3}, Case{4, 3, 2}, Case{4, 0, 4}, Case{0, 2, 0}})
        EXPECT_EQ(SkinStoreController::GridColumns(c.n, c.rows), c.columns) << c.n << " in " << c.rows;
    struct Steps {
        int n, steps;
    };
    // Six products need no steps, the seventh brings two at once and the ninth a third.
    for (Steps s : {Steps{6, 0}, Steps{7, 2}, Steps{8, 2}, Steps{9, 3}})
        EXPECT_EQ(SkinStoreController::ScrollbarSteps(s.n), s.steps) << s.n;
}

TEST_F(SkinStoreTest, AStoreFileWithANumberOutOfItsRangeIsRefusedNamingTheField) {
    // The content root is shared by the process, so the old one is kept and put back at the end.
    const std::string root = ContentPaths::Root();
    const std::filesystem::path content = dir_ / "content";
    std::filesystem::create_directories(content);
    ContentPaths::SetRoot(content.string());
    const std::string tab = R"("tabs": [{"uniqueId": "t"}])";
    struct Case {
        std::string json;
        const char* field;
    };
    // Each case spoils a single number and names the path the log must report for it.
    const Case cases[] = {
        {"{" + tab + R"(, "products": [{"uniqueId": "a", "purchaseType": 2}]})", "products[0].purchaseType"},
        {"{" + tab + R"(, "products": [{"uniqueId": "a", "currency": 4}]})", "products[0].currency"},
        {"{" + tab + R"(, "products": [{"uniqueId": "a", "cost": -1}]})", "products[0].cost"},
        {R"({"tabs": [{"uniqueId": "t", "previewType": 3}], "products": []})", "tabs[0].previewType"},
        {R"({"tabs": [{"uniqueId": "t", "type": 1}], "products": []})", "tabs[0].type"},
        {"{" + tab + R"(, "currencyForAds": 2, "products": []})", "currencyForAds"},
        {"{" + tab + R"(, "coinsForAdsAmount": -5, "products": []})", "coinsForAdsAmount"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream(content / "store.json") << c.json;
        LogCapture log;
        const SkinStoreDatabase db = SkinStoreDatabase::Load();
        // One bad number refuses the whole file: the valid tab is not kept either.
        EXPECT_TRUE(db.tabs.empty() && db.products.empty()) << c.json;
        ASSERT_EQ(log.lines().size(), 1u) << c.json;
        EXPECT_NE(log.lines()[0].text.find(std::string("store.json: ") + c.field), std::string::npos)
            << log.lines()[0].text;
    }
    // The same layout with a cost in range loads, which shows that the cases above fail by their
    // number alone.
    std::ofstream(content / "store.json") << "{" + tab + R"(, "products": [{"uniqueId": "a", "cost": 5}]})";
    EXPECT_EQ(SkinStoreDatabase::Load().products.size(), 1u);
    ContentPaths::SetRoot(root);
}
