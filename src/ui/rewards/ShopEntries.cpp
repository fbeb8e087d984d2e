/*
 * Turns the shop's JSON into entry records and builds a card from each record. Load and Parse both
 * go through Read, which checks keys, ranges and ids, so Build can take its entry as already
 * checked. Build lays out the card, adds one reward component per reward, then the button, and
 * last the holder that ties them together. The holder's Setup has to be the final step, because it
 * collects the reward components from the card and uses the fields set just before it.
 */
#include "ui/rewards/ShopEntries.h"

#include <fmt/format.h>

#include "economy/UICurrencyButton.h"
#include "framework/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/render/SvgBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "powerups/PUArt.h"
#include "powerups/PUReward.h"
#include "ui/UIId.h"
#include "ui/UIPalette.h"
#include "ui/game/GamePageArt.h"
#include "ui/rewards/Rewards.h"

namespace Tallowick {

using namespace Platform;
using namespace UIPalette;

namespace {

// The coin limit bounds both prices and coin rewards. The minute limit, 7 * 24 * 60 = 10080 or one
// week, bounds both cool-downs and infinite lives.
constexpr int MAX_COINS = 1'000'000;
constexpr int MAX_POWER_UPS = 99;
constexpr int MAX_MINUTES = 7 * 24 * 60;

// One reward object gives one kind of goods. The keys are tried in the order coins, powerUp,
// infiniteLivesMinutes, skin, and the first one present wins. The "amount" key is read only for a
// power-up, where leaving it out means one.
ShopRewardData ReadReward(const JsonNode& r) {
    r.CheckKeys({"coins", "powerUp", "amount", "infiniteLivesMinutes", "skin"});
    ShopRewardData out;
    if (r.Has("coins")) {
        out.kind = ShopRewardData::Kind::Coins;
        out.amount = r["coins"].AsInt(1, MAX_COINS);
    } else if (r.Has("powerUp")) {
        out.kind = ShopRewardData::Kind::PowerUp;
        if (!TryParse(r["powerUp"].AsString(), out.powerUp))
            r["powerUp"].Fail("should name a power-up (DestroyPlank, AddExtraHole, RemoveScrew, Timer)");
        out.amount = r.Get("amount", 1, 1, MAX_POWER_UPS);
    } else if (r.Has("infiniteLivesMinutes")) {
        out.kind = ShopRewardData::Kind::InfiniteLives;
        out.minutes = static_cast<float>(r["infiniteLivesMinutes"].AsInt(1, MAX_MINUTES));
    } else if (r.Has("skin")) {
        out.kind = ShopRewardData::Kind::Skin;
        out.skinId = r["skin"].AsString();
    } else {
        r.Fail("should give coins, a powerUp, infiniteLivesMinutes or a skin");
    }
    return out;
}

ShopDatabase Read(const ContentFile& file) {
    ShopDatabase db;
    const JsonNode root = file.Root();
    root.CheckKeys({"comment", "entries"});
    for (const JsonNode& e : root["entries"].Items(ShopDatabase::MAX_ENTRIES)) {
        e.CheckKeys({"id", "kind", "price", "once", "cooldownMinutes", "rewards"});
        ShopEntryData entry;
        entry.id = e["id"].AsString();
        if (entry.id.empty()) e["id"].Fail("should not be empty");
        // Comparing with the earlier entries is enough, since the new one joins the list only at
        // the end of the loop and each pair is met once.
        for (const ShopEntryData& other : db.entries)
            if (other.id == entry.id) e["id"].Fail("is used by two entries (it names the entry's saved record)");
        // The kind decides which fields are read: a price on a timer entry passes the key check
        // but has no effect. A coin price may be 0, while a cool-down lasts at least one minute.
        const std::string kind = e["kind"].AsString();
        if (kind == "coins") {
            entry.kind = ShopEntryData::Kind::Coins;
            entry.price = e["price"].AsInt(0, MAX_COINS);
            entry.once = e.Get("once", false);
        } else if (kind == "timer") {
            entry.kind = ShopEntryData::Kind::Timer;
            entry.cooldownMinutes = e["cooldownMinutes"].AsInt(1, MAX_MINUTES);
        } else {
            e["kind"].Fail("should be \"coins\" or \"timer\"");
        }
        for (const JsonNode& r : e["rewards"].Items(4))
            entry.rewards.push_back(ReadReward(r));
        if (entry.rewards.empty()) e["rewards"].Fail("should list at least one reward");
        db.entries.push_back(std::move(entry));
    }
    return db;
}

// The outline starts at the bottom tip, climbs the left side to the notch at (64, 32) and comes
// back down the right. The right half mirrors the left about x = 64, so 10 pairs with 118; change
// both together to keep the heart even.
Sprite Heart() {
    SvgBuilder svg(128, 128);
    SvgPath p;
    p.MoveTo(64, 114).CubicTo(20, 84, 6, 60, 10, 38).CubicTo(14, 14, 46, 6, 64, 32);
    p.CubicTo(82, 6, 114, 14, 118, 38).CubicTo(122, 60, 108, 84, 64, 114).Close();
    svg.Path(p, SvgStyle::Fill(Color::FromHex(0xFF5A6E)));
    return Sprite::Create(svg.BuildTexture("shop/heart"));
}

Sprite IconOf(const ShopRewardData& r) {
    switch (r.kind) {
        case ShopRewardData::Kind::Coins: return GamePageArt::Coin();
        case ShopRewardData::Kind::PowerUp: return PUArt::Icon(r.powerUp);
        case ShopRewardData::Kind::InfiniteLives: return Heart();
        case ShopRewardData::Kind::Skin: return GamePageArt::Star();
    }
    // Reached only by a kind outside the enum; it gives an empty sprite.
    return {};
}

Image* IconImage(GameObject& parent, const char* name, Vector2 pos, float size) {
    auto* img = RectTransform::Centred(parent, name, pos, {size, size})->gameObject().AddComponent<Image>();
    img->preserveAspect = true;
    // The icon is only decoration and must not catch presses.
    img->raycastTarget = false;
    return img;
}

// The reward's icon and amount label on the card's upper half; the amount is written by the reward's Init.
void AddReward(GameObject& card, const ShopRewardData& r, float x, float top) {
    Image* icon = IconImage(card, "Icon", {x - 50, top}, 86);
    icon->SetSprite(IconOf(r));
    Text* amount =
        Text::AddLabel(*RectTransform::Centred(card, "Amount", {x + 40, top}, {130, 70}), "", 46, INK);
    amount->SetBold(true);
    amount->SetWrap(false);
    switch (r.kind) {
        case ShopRewardData::Kind::Coins: {
            auto* reward = card.AddComponent<CurrencyReward>();
            // The text format keeps its default "x{0}", so 500 coins read "x500".
            reward->currencies.push_back({CurrencyType::Coins, r.amount, amount});
            break;
        }
        case ShopRewardData::Kind::PowerUp: {
            auto* reward = card.AddComponent<PUReward>();
            Text* floating = Text::AddLabel(
                *RectTransform::Centred(card, "Floating", {x, top + 40}, {200, 60}), "", 48, GREEN);
            floating->SetBold(true);
            // Starts hidden; PUReward receives it together with the icon and the amount label.
            floating->gameObject().SetActive(false);
            reward->powerUpsData.push_back({r.powerUp, r.amount, icon, amount, floating, "x{0}", {}});
            break;
        }
        case ShopRewardData::Kind::InfiniteLives: {
            auto* reward = card.AddComponent<LivesReward>();
            reward->durationInMinutes = r.minutes;
            reward->durationText = amount;
            // The unit follows the length: 30 minutes read "30m" and 120 read "2h".
            reward->durationFormat = r.minutes < 60 ? "{mm}m" : "{hh}h";
            break;
        }
        case ShopRewardData::Kind::Skin: {
            auto* reward = card.AddComponent<SkinReward>();
            reward->skinID = r.skinId;
            // SkinReward has no Init of its own to fill the label, so the text is set here. Its
            // disableIfSkinIsUnlocked stays true, which hides the card once the skin is owned.
            amount->SetText("SKIN");
            break;
        }
    }
}

}  // namespace

// A ContentError passes through to the caller here, while Load catches it and returns an empty
// shop.
ShopDatabase ShopDatabase::Parse(std::string_view text) {
    return Read(ContentFile::Parse(text, FILE_NAME));
}

ShopDatabase ShopDatabase::Load(const std::string& path) {
    try {
        return Read(ContentFile::Load(path));
    } catch (const ContentError& e) {
        Log::Error("[Shop]: {}; the shop has no entries", e.what());
        return {};
    }
}

// The name has to match the one inside COIN_TAG, or the price label would not find its coin.
void ShopEntries::RegisterCoinTag() {
    Text::RegisterSprite("Coins", GamePageArt::Coin());
}

RewardsHolder* ShopEntries::Build(GameObject& parent, const ShopEntryData& entry, Vector2 position, Vector2 size) {
    RectTransform* rect = RectTransform::Centred(parent, ("Shop " + entry.id).c_str(), position, size);
    GameObject& card = rect->gameObject();
    RegisterCoinTag();
    AddShape(*rect, Color::White(), Image::Shape::Rounded, 36, 8);
    const float top = size.y / 2 - 56;
    // Each reward gets an equal slot and sits in its middle: two rewards on a card 600 wide have a
    // step of 300 and centres at -150 and 150. With no rewards the division gives an infinity that
    // nothing reads, as the loop does not run.
    const float step = size.x / static_cast<float>(entry.rewards.size());
    for (std::size_t i = 0; i < entry.rewards.size(); ++i) {
        const float x = -size.x / 2 + step * (static_cast<float>(i) + 0.5f);
        AddReward(card, entry.rewards[i], entry.rewards.size() == 1 ? 0 : x, top);
    }

    // Centred 52 above the card's lower edge with a height of 84, the button leaves a gap of 10
    // below it and 18 on either side.
    RectTransform* buttonRect =
        RectTransform::Centred(card, "Button", {0, -size.y / 2 + 52}, {size.x - 36, 84});
    Image* face = AddShape(*buttonRect, entry.kind == ShopEntryData::Kind::Timer ? GREEN : ORANGE,
                           Image::Shape::Pill, 0, 4);
    face->raycastTarget = true;
    auto* button = buttonRect->gameObject().AddComponent<Button>();
    UIId::Add(buttonRect->gameObject(), "shop/" + entry.id);
    Text* label =
        Text::AddLabel(*RectTransform::Centred(buttonRect->gameObject(), "Label", {0, 2}, {size.x - 60, 84}),
                       "", 42, Color::White());
    label->SetBold(true);
    label->SetWrap(false);

    // A timer entry uses the button's label as its timer text, so Setup and each later Refresh
    // write either the ready text or the countdown there.
    if (entry.kind == ShopEntryData::Kind::Timer) {
        auto* holder = card.AddComponent<TimerRewardsHolder>();
        holder->saveID = entry.id;
        holder->timerDurationInMinutes = entry.cooldownMinutes;
        holder->button = button;
        holder->timerText = label;
        holder->Setup();
        return holder;
    }
    label->SetText(fmt::format("{} {}", entry.price, COIN_TAG));
    auto* price = buttonRect->gameObject().AddComponent<UICurrencyButton>();
    price->button = button;
    price->buttonImage = face;
    price->activeButtonColor = ORANGE;
    price->disabledButtonColor = Color::FromHex(0xC9B59A);
    // The holder sits on the card, beside the rewards, because it looks for them on its own
    // object. Its currency stays at the default, coins. The holder is returned even when Setup has
    // just hidden the card.
    auto* holder = card.AddComponent<CurrencyRewardsHolder>();
    holder->rewardID = entry.id;
    holder->price = entry.price;
    holder->disableAfterPurchase = entry.once;
    holder->currencyButton = price;
    holder->Setup();
    return holder;
}

}  // namespace Tallowick
