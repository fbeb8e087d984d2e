/*
 * Keeps the one live skin store: it reads tabs and products from JSON, ties each product to its
 * skin, then sells, unlocks and selects them. Load gives a database, Init takes it over and groups
 * its products by tab, and the buying methods work on the containers made there. Those containers
 * point into the controller's own database_, so its product list must not change size after Init.
 * Ownership is asked of the skin each time; the store's own save record counts only watched
 * videos.
 */
#include "skins/store/SkinStoreController.h"

#include "economy/CurrenciesController.h"
#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "platform/util/Log.h"
#include "skins/SkinsController.h"

namespace Tallowick {

using Platform::Log;

namespace {

std::unique_ptr<SkinStoreController>& Instance_() {
    static std::unique_ptr<SkinStoreController> instance;
    return instance;
}

// A missing key gives the fallback. Otherwise the text must be '#' and exactly six hex digits:
// "#0000FF" is cut to "0000FF" and read in base 16 as 255.
Platform::Color ReadColor(const JsonNode& node, std::string_view key, Platform::Color fallback) {
    auto n = node.Find(key);
    if (!n) return fallback;
    const std::string text = n->AsString();
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        n->Fail("should be a colour written #RRGGBB");
    return Platform::Color::FromHex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}

// Also the ceiling for a rewarded product's cost, which counts videos and not coins.
constexpr int MAX_PRICE = 1'000'000;
constexpr int LAST_CURRENCY = static_cast<int>(CurrencyType::Coins);
constexpr std::size_t MAX_TABS = 8, MAX_PRODUCTS = 64;

// GetProducts returns a reference, so the empty list it gives for a bad tab has to outlive the
// call.
const std::vector<SkinStoreProductContainer>& NoProducts() {
    static const std::vector<SkinStoreProductContainer> none;
    return none;
}

}  // namespace

// The key is built from uniqueId, so renaming a product in the file makes it look up another
// record and its watched videos no longer count.
void SkinStoreProductData::Init() {
    save = SaveController::GetSaveObject<SkinStoreProductSave>("Skin Store Product :" + uniqueId);
}

// Builds the whole database in a local, so a ContentError at any point, even in the last product,
// drops the tabs already read too.
SkinStoreDatabase SkinStoreDatabase::Load(const std::string& path) {
    SkinStoreDatabase db;
    try {
        ContentFile file = ContentFile::Load(path);
        const JsonNode root = file.Root();
        db.coinsForAdsAmount = root.Get("coinsForAdsAmount", db.coinsForAdsAmount, 0, MAX_PRICE);
        db.currencyForAds = static_cast<CurrencyType>(root.Get("currencyForAds", 0, 0, LAST_CURRENCY));
        for (const JsonNode& t : root["tabs"].Items(MAX_TABS)) {
            TabData tab;
            tab.uniqueId = t["uniqueId"].AsString();
            // uniqueId doubles as the default name, so it has to be read first.
            tab.name = t.Get("name", tab.uniqueId.c_str());
            tab.isActive = t.Get("isActive", true);
            // The bounds keep the number within the enumerators before the cast. They are written
            // out here, so a new tab kind, preview or purchase type needs its upper bound raised
            // as well.
            tab.type = static_cast<SkinTab>(t.Get("type", 0, 0, static_cast<int>(SkinTab::Planks)));
            tab.previewType = static_cast<PreviewType>(t.Get("previewType", 0, 0, 1));
            tab.backgroundColor = ReadColor(t, "backgroundColor", tab.backgroundColor);
            tab.panelColor = ReadColor(t, "panelColor", tab.panelColor);
            tab.tabActiveColor = ReadColor(t, "tabActiveColor", tab.tabActiveColor);
            tab.tabDisabledColor = ReadColor(t, "tabDisabledColor", tab.tabDisabledColor);
            tab.productBackgroundColor = ReadColor(t, "productBackgroundColor", tab.productBackgroundColor);
            db.tabs.push_back(std::move(tab));
        }
        for (const JsonNode& p : root["products"].Items(MAX_PRODUCTS)) {
            SkinStoreProductData d;
            d.uniqueId = p["uniqueId"].AsString();
            d.id = p.Get("id", 0);
            // Not compared with the number of tabs here; Init does that and skips a product whose
            // tab does not exist.
            d.tabId = p.Get("tabId", 0);
            d.isDummy = p.Get("isDummy", false);
            d.name = p.Get("name", d.uniqueId.c_str());
            d.skinId = p.Get("skinId", "");
            d.purchaseType = static_cast<SkinStoreProductData::PurchaseType>(p.Get("purchaseType", 0, 0, 1));
            d.currency = static_cast<CurrencyType>(p.Get("currency", 0, 0, LAST_CURRENCY));
            d.cost = p.Get("cost", 0, 0, MAX_PRICE);
            db.products.push_back(std::move(d));
        }
    } catch (const ContentError& e) {
        Log::Error("[Skin Store]: {}; the store stays empty", e.what());
        return {};
    }
    return db;
}

// The tests run left to right, so an empty container or a placeholder answers false before the
// skin is asked.
bool SkinStoreProductContainer::IsUnlocked() const {
    return ProductData && !ProductData->isDummy && SkinData && SkinData->IsUnlocked();
}

// A second call replaces the earlier controller, which ends its onChanged and every container
// pointer taken from it.
void SkinStoreController::Init(ISkinsProvider& skinsProvider, SkinStoreDatabase database) {
    Instance_() = std::make_unique<SkinStoreController>();
    SkinStoreController& c = *Instance_();
    c.skinsProvider_ = &skinsProvider;
    // The move comes before the loop below, which stores addresses of the products; taken from the
    // parameter, they would dangle once Init returns.
    c.database_ = std::move(database);
    c.products_.assign(c.database_.tabs.size(), {});
    for (SkinStoreProductData& p : c.database_.products) {
        if (p.tabId < 0 || p.tabId >= c.TabsCount()) {
            Log::Error("[Skin Store]: the product '{}' names tab {}, which the store does not have; skipped",
                       p.uniqueId, p.tabId);
            continue;
        }
        p.Init();
        SkinStoreProductContainer container{&p, nullptr};
        if (!p.isDummy) {
            container.SkinData = skinsProvider.GetSkinData(p.skinId);
            if (!container.SkinData) {
                Log::Error("[Skin Store]: the product '{}' sells no known skin; it shows as a placeholder", p.uniqueId);
                // Marked in the controller's own copy, so every later isDummy test refuses to sell
                // it.
                p.isDummy = true;
            }
        }
        c.products_[static_cast<std::size_t>(p.tabId)].push_back(container);
    }
    // The first real product of each kind is always owned.
    std::vector<SkinTab> met;
    for (std::size_t t = 0; t < c.products_.size(); ++t) {
        const SkinTab type = c.database_.tabs[t].type;
        // Only the first tab of a type is searched: with two Planks tabs, the second gives nothing
        // away.
        if (std::find(met.begin(), met.end(), type) != met.end()) continue;
        met.push_back(type);
        for (const SkinStoreProductContainer& p : c.products_[t]) {
            if (p.ProductData->isDummy) continue;
            // SkinData is set here, because a product whose skin was not found became a dummy
            // above.
            if (!p.SkinData->IsUnlocked()) skinsProvider.UnlockSkin(p.SkinData, false);
            break;
        }
    }
    c.selectedTab_ = 0;
}

void SkinStoreController::Shutdown() {
    Instance_().reset();
}

SkinStoreController* SkinStoreController::Instance() {
    return Instance_().get();
}

const TabData* SkinStoreController::GetTab(int tabId) const {
    if (tabId < 0 || tabId >= TabsCount()) return nullptr;
    return &database_.tabs[static_cast<std::size_t>(tabId)];
}

void SkinStoreController::OnTabClicked(int tabId) {
    if (!GetTab(tabId)) return;
    selectedTab_ = tabId;
    Changed();
}

const std::vector<SkinStoreProductContainer>& SkinStoreController::GetProducts(int tabId) const {
    if (tabId < 0 || tabId >= static_cast<int>(products_.size())) return NoProducts();
    return products_[static_cast<std::size_t>(tabId)];
}

void SkinStoreController::Changed() const {
    if (onChanged) onChanged();
}

// Refuses a locked product, so callers that unlock must do so first.
bool SkinStoreController::SelectProduct(const SkinStoreProductContainer& container) {
    if (!container.IsUnlocked()) return false;
    skinsProvider_->SelectSkin(container.SkinData);
    Changed();
    return true;
}

// Takes no payment and checks no price; BuyProduct and AddWatchedVideo do that before calling.
// Listeners are told after the unlock on either path, through SelectProduct or directly.
void SkinStoreController::UnlockAndSelect(const SkinStoreProductContainer& container, bool select) {
    if (!container.SkinData || container.ProductData->isDummy) return;
    skinsProvider_->UnlockSkin(container.SkinData, false);
    if (select) {
        SelectProduct(container);
    } else {
        Changed();
    }
}

bool SkinStoreController::BuyProduct(const SkinStoreProductContainer& container, bool select, bool free) {
    if (!container.ProductData || container.ProductData->isDummy || !container.SkinData) return false;
    // Comes before any charge, so a second tap costs nothing.
    if (container.IsUnlocked()) return SelectProduct(container);
    if (free) {
        UnlockAndSelect(container, select);
        return true;
    }
    const SkinStoreProductData& p = *container.ProductData;
    // A rewarded product cannot be bought with currency; its cost is a number of videos, and
    // AddWatchedVideo handles it.
    if (p.purchaseType != SkinStoreProductData::PurchaseType::InGameCurrency) return false;
    if (!CurrenciesController::HasAmount(p.currency, p.cost)) return false;
    if (!CurrenciesController::Substract(p.currency, p.cost)) return false;
    UnlockAndSelect(container, select);
    SaveController::MarkAsSaveIsRequired();
    return true;
}

// Returns true when the video was counted, not when the product was unlocked. With a cost of 3,
// the first two videos only raise the count, and the third unlocks and selects.
bool SkinStoreController::AddWatchedVideo(const SkinStoreProductContainer& container) {
    if (!container.ProductData || container.ProductData->isDummy || !container.ProductData->save) return false;
    SkinStoreProductData& p = *container.ProductData;
    if (p.purchaseType != SkinStoreProductData::PurchaseType::RewardedVideo || container.IsUnlocked()) return false;
    ++p.save->rewardedVideoWatchedAmount;
    SaveController::MarkAsSaveIsRequired();
    if (p.save->rewardedVideoWatchedAmount >= p.cost) {
        UnlockAndSelect(container, true);
    } else {
        Changed();
    }
    return true;
}

// The pointer leads into products_, so it lasts only until the next Init or Shutdown.
const SkinStoreProductContainer* SkinStoreController::GetSelectedProductContainer() const {
    for (const SkinStoreProductContainer& p : GetProducts(selectedTab_))
        if (p.SkinData && skinsProvider_->IsSkinSelected(p.SkinData)) return &p;
    return nullptr;
}

// Rounds up: 7 tiles in 3 rows give (7 + 2) / 3 = 3 columns. A row count below 1 is taken as 1.
int SkinStoreController::GridColumns(int n, int rows) {
    if (n <= 0) return 0;
    const int c = std::max(1, rows);
    return (n + c - 1) / c;
}

// Up to 6 tiles need no steps. Beyond that, each started pair adds one to a base of one: 7 and 8
// tiles give 2, 9 and 10 give 3.
int SkinStoreController::ScrollbarSteps(int n) {
    if (n <= 6) return 0;
    return (n - 6) / 2 + (n % 2 == 0 ? 1 : 2);
}

}  // namespace Tallowick
