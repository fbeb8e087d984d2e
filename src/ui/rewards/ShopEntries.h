// The shop's entries from content/shop.json: each one a holder (bought with coins, or free once per
// cool-down) with its rewards, drawn as a card with the goods above and its button below.
#pragma once

#include <string>
#include <vector>

#include "leveldata/PUType.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
}  // namespace Platform

namespace Tallowick {

class RewardsHolder;

struct ShopRewardData {
    enum class Kind { Coins, PowerUp, InfiniteLives, Skin };
    Kind kind = Kind::Coins;
    int amount = 0;  // coins, or power-ups
    PUType powerUp = PUType::DestroyPlank;
    float minutes = 0;  // infinite lives
    std::string skinId;
};

struct ShopEntryData {
    enum class Kind { Coins, Timer };
    std::string id;
    Kind kind = Kind::Coins;
    int price = 0;              // coins
    bool once = false;          // sold once, then hidden
    int cooldownMinutes = 0;    // timer entries
    std::vector<ShopRewardData> rewards;
};

struct ShopDatabase {
    static constexpr const char* FILE_NAME = "shop.json";
    static constexpr std::size_t MAX_ENTRIES = 2;  // what fits beside the store's video button
    std::vector<ShopEntryData> entries;

    // A broken file is logged with its entry and field and gives no entries.
    static ShopDatabase Load(const std::string& path = FILE_NAME);
    static ShopDatabase Parse(std::string_view text);
};

namespace ShopEntries {
// The coin drawn inside a label's text.
inline constexpr const char* COIN_TAG = "<sprite name=Coins>";
void RegisterCoinTag();
// Builds the entry's card under `parent`, centred at `position`; its UI id is "shop/" + id. The card hides
// itself when its rewards no longer make sense (a skin owned, a pack sold once).
RewardsHolder* Build(Platform::GameObject& parent, const ShopEntryData& entry, Platform::Vector2 position,
                     Platform::Vector2 size);
}  // namespace ShopEntries

}  // namespace Tallowick
