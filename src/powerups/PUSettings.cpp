// Reading the power-up database and attaching the saved records.
#include "powerups/PUSettings.h"

#include <fmt/format.h>

#include "economy/CurrenciesController.h"
#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "platform/util/Log.h"

namespace Tallowick {

bool PUSettings::HasEnoughCurrency() const {
    return CurrenciesController::HasAmount(currencyType, price);
}

// PUController::Init calls this for each entry it registers. If no record comes back, save is
// null, Amount() then reports 0 and SetStock changes nothing.
void PUSettings::InitialiseSave() {
    const std::string name = fmt::format("powerUp_{}", ToString(type));
    save = SaveController::GetSaveObject<PUSave>(name);
    if (!save) {
        Platform::Log::Error("[Power Ups]: the save record {} is not available; the stock is not kept.",
                             name);
        return;
    }
    // A fresh record takes the default, so with a defaultAmount of 3 an Amount of -1 becomes 3; a
    // stored 0 is kept as a real stock.
    if (save->Amount == -1) {
        save->Amount = defaultAmount;
    } else if (save->Amount < 0) {
        Platform::Log::Warning("[Power Ups]: the save record {} held a negative stock ({}); it is set to 0.",
                               name, save->Amount);
        save->Amount = 0;
        SaveController::MarkAsSaveIsRequired();
    }
}

namespace {

// The fields an entry may have. A key that Load reads has to be listed here too, or a file that
// uses it is refused. "comment" is accepted without being read.
constexpr const char* KNOWN[] = {"type",           "defaultAmount",        "description",
                                 "requiredLevel",  "visualiseActiveState", "backgroundColor",
                                 "purchaseOption", "currencyType",         "price",
                                 "purchaseAmount", "floatingMessage",      "timeFreezeDuration",
                                 "usePlankShape",  "usePlankColor",        "comment"};

// A missing key gives the fallback, which is not compared with min; a number below min fails. With
// a min of 1 a 0 is refused, with the default min it passes.
int NonNegative(const JsonNode& entry, std::string_view key, int fallback, int min = 0) {
    auto n = entry.Find(key);
    if (!n) return fallback;
    const int v = n->AsInt();
    if (v < min) n->Fail(fmt::format("should be {} or more, found {}", min, v));
    return v;
}

Platform::Color ReadColor(const JsonNode& n) {
    const std::string s = n.AsString();
    unsigned value = 0;
    // The length includes the #, so 7 stands for six digits and 9 for eight.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || std::sscanf(s.c_str() + 1, "%x", &value) != 1)
        n.Fail("should be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Without an alpha part the colour is opaque: "#FF8000" is read as 0xFF8000 and becomes
    // 0xFF8000FF, which gives red 1, green 128/255, blue 0 and alpha 1.
    if (s.size() == 7) value = (value << 8) | 0xFF;
    return {static_cast<float>((value >> 24) & 0xFF) / 255, static_cast<float>((value >> 16) & 0xFF) / 255,
            static_cast<float>((value >> 8) & 0xFF) / 255, static_cast<float>(value & 0xFF) / 255};
}

}  // namespace

PUDatabase PUDatabase::Load(const std::string& fileName) {
    const ContentFile file = ContentFile::Load(fileName);
    const JsonNode root = file.Root();
    PUDatabase db;
    for (const JsonNode& entry : root["powerUps"].Items()) {
        if (!entry.raw().is_object()) entry.Fail("should be an object");
        // An unknown key fails, so a misspelt field is reported instead of silently leaving its
        // default.
        for (auto it = entry.raw().begin(); it != entry.raw().end(); ++it) {
            bool ok = false;
            for (const char* k : KNOWN)
                ok = ok || it.key() == k;
            if (!ok) entry.Fail(fmt::format("has an unknown field \"{}\"", it.key()));
        }
        // A missing backgroundColor or currencyType leaves the struct's own default, white or
        // Coins.
        PUSettings s;
        const JsonNode type = entry["type"];
        if (!TryParse(type.AsString(), s.type))
            type.Fail(fmt::format("names no power-up: \"{}\"", type.AsString()));
        // Compared with the entries read so far, so the later of two equal types is the one
        // reported. PUController keeps one behaviour per type.
        for (const PUSettings& other : db.powerUps)
            if (other.type == s.type) type.Fail("is listed twice");
        s.defaultAmount = NonNegative(entry, "defaultAmount", 0);
        s.description = entry.Get("description", "");
        s.requiredLevel = NonNegative(entry, "requiredLevel", 0);
        s.visualiseActiveState = entry.Get("visualiseActiveState", false);
        if (auto c = entry.Find("backgroundColor")) s.backgroundColor = ReadColor(*c);
        // A missing option reads as "Currency" and keeps the default set in PUSettings.
        const std::string option = entry.Get("purchaseOption", "Currency");
        if (option == "RewardedVideo")
            s.purchaseOption = PUSettings::PurchaseType::RewardedVideo;
        else if (option != "Currency")
            entry["purchaseOption"].Fail("should be \"Currency\" or \"RewardedVideo\"");
        if (auto c = entry.Find("currencyType")) {
            auto t = CurrencyTypeFromName(c->AsString());
            if (!t) c->Fail(fmt::format("names no currency: \"{}\"", c->AsString()));
            s.currencyType = *t;
        }
        s.price = NonNegative(entry, "price", 0);
        // At least 1, since a purchase that adds nothing would still take the price.
        s.purchaseAmount = NonNegative(entry, "purchaseAmount", 1, 1);
        s.floatingMessage = entry.Get("floatingMessage", "");
        if (auto d = entry.Find("timeFreezeDuration")) {
            s.timeFreezeDuration = d->AsFloat();
            // A freeze of no length would end before it began and leave the button dividing by zero.
            if (!(s.timeFreezeDuration > 0)) d->Fail("should be more than 0 seconds");
        }
        s.usePlankShape = entry.Get("usePlankShape", true);
        s.usePlankColor = entry.Get("usePlankColor", true);
        db.powerUps.push_back(std::move(s));
    }
    return db;
}

}  // namespace Tallowick
