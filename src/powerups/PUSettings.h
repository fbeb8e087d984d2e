// What one power-up is: its stock rules, level, price and texts, read from content; and its saved record.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "economy/CurrencyType.h"
#include "framework/save/ISaveObject.h"
#include "leveldata/PUType.h"
#include "platform/core/Math.h"

namespace Tallowick {

// Saved record "powerUp_TYPE"; Amount -1 means the stock was never written.
class PUSave final : public SaveRecord<PUSave> {
public:
    int32_t Amount = -1;
    bool IsUnlocked = false;
    static constexpr auto Fields() {
        return std::tuple{SaveField("Amount", &PUSave::Amount), SaveField("IsUnlocked", &PUSave::IsUnlocked)};
    }
};

struct PUSettings {
    enum class PurchaseType { Currency = 0, RewardedVideo = 1 };

    PUType type = PUType::DestroyPlank;
    int defaultAmount = 0;
    std::string description;
    int requiredLevel = 0;  // 1-based; 0: from the start
    bool visualiseActiveState = false;
    Platform::Color backgroundColor = Platform::Color::White();
    PurchaseType purchaseOption = PurchaseType::Currency;
    CurrencyType currencyType = CurrencyType::Coins;
    int price = 0;
    int purchaseAmount = 1;
    std::string floatingMessage;
    // Kind-specific: the freeze's length (timer) and the destroy effect's look (destroy plank).
    float timeFreezeDuration = 10;
    bool usePlankShape = true;
    bool usePlankColor = true;
    PUSave* save = nullptr;

    PUType Type() const { return type; }
    int Amount() const { return save ? save->Amount : 0; }
    bool IsUnlocked() const { return save && save->IsUnlocked; }
    bool HasEnoughCurrency() const;
    bool IsCurrencyPurchaseType() const { return purchaseOption == PurchaseType::Currency; }
    // Fetches "powerUp_TYPE", fills a fresh stock, clamps a stored negative one (with a warning).
    void InitialiseSave();
};

struct PUDatabase {
    static constexpr const char* FILE_NAME = "powerups.json";
    std::vector<PUSettings> powerUps;  // button order

    // Throws ContentError naming the file, the entry and the field.
    static PUDatabase Load(const std::string& fileName);
};

}  // namespace Tallowick
