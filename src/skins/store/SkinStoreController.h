// The skin store's products per tab (content/store.json), and buying, unlocking and selecting them through
// the skins controller. The store page draws what this holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyType.h"
#include "framework/save/ISaveObject.h"
#include "platform/core/Math.h"

namespace Tallowick {

class ISkinData;
class ISkinsProvider;

enum class SkinTab { Planks = 0 };
enum class PreviewType { Preview_2D = 0, Preview_3D = 1 };

struct TabData {
    std::string uniqueId;
    std::string name;
    bool isActive = true;
    SkinTab type = SkinTab::Planks;
    PreviewType previewType = PreviewType::Preview_2D;
    Platform::Color backgroundColor = Platform::Color::White();
    Platform::Color panelColor = Platform::Color::White();
    Platform::Color tabActiveColor = Platform::Color::White();
    Platform::Color tabDisabledColor = Platform::Color::White();
    Platform::Color productBackgroundColor = Platform::Color::White();
};

class SkinStoreProductSave final : public SaveRecord<SkinStoreProductSave> {
public:
    int32_t rewardedVideoWatchedAmount = 0;
    static constexpr auto Fields() {
        return std::tuple{SaveField("rewardedVideoWatchedAmount", &SkinStoreProductSave::rewardedVideoWatchedAmount)};
    }
};

struct SkinStoreProductData {
    enum class PurchaseType { InGameCurrency = 0, RewardedVideo = 1 };

    std::string uniqueId;
    int id = 0;
    int tabId = 0;
    bool isDummy = false;
    std::string name;
    std::string skinId;
    PurchaseType purchaseType = PurchaseType::InGameCurrency;
    CurrencyType currency = CurrencyType::Coins;
    int cost = 0;
    SkinStoreProductSave* save = nullptr;

    PurchaseType PurchType() const { return purchaseType; }
    int RewardedVideoWatchedAmount() const { return save ? save->rewardedVideoWatchedAmount : 0; }
    // Fetches "Skin Store Product :" + uniqueId.
    void Init();
};

struct SkinStoreDatabase {
    static constexpr const char* FILE_NAME = "store.json";
    std::vector<TabData> tabs;
    std::vector<SkinStoreProductData> products;
    int coinsForAdsAmount = 100;
    CurrencyType currencyForAds = CurrencyType::Coins;

    // Reads the file; a broken one is logged and gives an empty store.
    static SkinStoreDatabase Load(const std::string& path = FILE_NAME);
};

struct SkinStoreProductContainer {
    SkinStoreProductData* ProductData = nullptr;
    ISkinData* SkinData = nullptr;  // none for a dummy
    bool IsUnlocked() const;
};

class SkinStoreController {
public:
    // The skins provider must outlive Shutdown.
    static void Init(ISkinsProvider& skinsProvider, SkinStoreDatabase database);
    static void Shutdown();
    static SkinStoreController* Instance();

    const SkinStoreDatabase& Database() const { return database_; }
    int TabsCount() const { return static_cast<int>(database_.tabs.size()); }
    int CoinsForAdsAmount() const { return database_.coinsForAdsAmount; }
    CurrencyType CoinsForAdsCurrency() const { return database_.currencyForAds; }
    ISkinsProvider& SkinsProvider() const { return *skinsProvider_; }

    // Null for an index outside the tabs.
    const TabData* GetTab(int tabId) const;
    const TabData* SelectedTabData() const { return GetTab(selectedTab_); }
    int SelectedTabIndex() const { return selectedTab_; }
    void OnTabClicked(int tabId);
    const std::vector<SkinStoreProductContainer>& GetProducts(int tabId) const;
    int PagesCount(int tabId) const { return static_cast<int>(GetProducts(tabId).size()); }

    bool SelectProduct(const SkinStoreProductContainer& container);
    void UnlockAndSelect(const SkinStoreProductContainer& container, bool select);
    // Coins are taken and the skin unlocked in one step, so any save point holds both or neither; a product
    // already unlocked (a second tap) is only selected.
    bool BuyProduct(const SkinStoreProductContainer& container, bool select, bool free);
    // A watched video counts towards a rewarded product; the last one it needs unlocks and selects it.
    bool AddWatchedVideo(const SkinStoreProductContainer& container);
    // The first product of the selected tab whose skin is selected; null when none is.
    const SkinStoreProductContainer* GetSelectedProductContainer() const;

    // Columns of a grid with `rows` rows holding n tiles.
    static int GridColumns(int n, int rows);
    // Steps of the horizontal scrollbar for n tiles (0: the tiles fit, no scrolling).
    static int ScrollbarSteps(int n);

    // Raised after a purchase, unlock or selection changed what the store shows.
    std::function<void()> onChanged;

private:
    void Changed() const;

    ISkinsProvider* skinsProvider_ = nullptr;
    SkinStoreDatabase database_;
    std::vector<std::vector<SkinStoreProductContainer>> products_;  // per tab
    int selectedTab_ = 0;
};

}  // namespace Tallowick
