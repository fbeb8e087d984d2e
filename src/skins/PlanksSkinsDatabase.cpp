/*
 * Reads the list of board skins and turns each usable entry into a skin that holds only its
 * settings until its pieces are first asked for. Load copies one shared settings block per entry
 * and changes just the palette. Entries with an unusable id, an unknown palette or a repeated id
 * are logged and left out, and an empty result gets a wood skin, so index 0 exists for the
 * controller to fall back to.
 */
#include "skins/PlanksSkinsDatabase.h"

#include <algorithm>
#include <array>

#include "framework/content/Content.h"
#include "platform/util/Log.h"
#include "skins/DefaultSkin.h"
#include "skins/SkinSaves.h"
#include "skins/art/SkinPalette.h"

namespace Tallowick {

std::shared_ptr<const PlanksSkinData> PlanksSkin::Data() {
    // Later calls return this same pointer, which lets SkinsManager::SwapSkin see by comparing
    // pointers that the skin has not changed.
    if (!data_) data_ = DefaultSkin::Build(settings_);
    return data_;
}

ISkinData* PlanksSkinsDatabase::GetSkinData(int index) const {
    if (index < 0 || index >= SkinsCount()) return nullptr;
    return skins_[static_cast<std::size_t>(index)].get();
}

// Full names are compared first, then prefixes, both case-sensitively: "Lives" and "powerUp_3" are
// refused, while "lives" passes.
bool PlanksSkinsDatabase::IsReservedId(const std::string& id) {
    static constexpr std::array<std::string_view, 8> reserved{
        "level", "Lives", "audio", "haptic", SkinControllerSave::SAVE_NAME, "currency:0", "currency:1", "settings"};
    if (std::find(reserved.begin(), reserved.end(), id) != reserved.end()) return true;
    for (std::string_view prefix : {"powerUp_", "TUTORIAL:", "CurrencyProduct_", "TimerProduct_", "Skin Store Product :"})
        if (id.starts_with(prefix)) return true;
    return false;
}

std::unique_ptr<PlanksSkinsDatabase> PlanksSkinsDatabase::Load(const std::string& path) {
    auto db = std::make_unique<PlanksSkinsDatabase>();
    try {
        ContentFile file = ContentFile::Load(path);
        const JsonNode root = file.Root();
        const BoardSkinSettings base =
            BoardSkinSettings::Load(root.Get("settings", std::string("skins/classic.json").c_str()));
        for (const JsonNode& entry : root["skins"].Items()) {
            const std::string id = entry["id"].AsString();
            // Copied afresh from base for each entry, so one skin's palette never carries over to
            // the next.
            BoardSkinSettings settings = base;
            settings.palette = entry["palette"].AsString();
            const std::string name = entry.Get("name", id.c_str());
            if (id.empty() || IsReservedId(id)) {
                Platform::Log::Error("[Skins]: {}: the id '{}' cannot name a skin; skipped", entry.path(), id);
                continue;
            }
            if (!SkinPalettes::Find(settings.palette)) {
                Platform::Log::Error("[Skins]: {}: no palette named \"{}\"; skipped", entry.path(), settings.palette);
                continue;
            }
            // Two skins with one id would also share a hash and an unlock record, so neither could
            // be told from the other.
            if (std::any_of(db->skins_.begin(), db->skins_.end(), [&](const auto& s) { return s->ID() == id; })) {
                Platform::Log::Error("[Skins]: {}: the id '{}' is listed twice; the first is kept", entry.path(), id);
                continue;
            }
            db->skins_.push_back(std::make_unique<PlanksSkin>(id, name, std::move(settings)));
        }
    } catch (const ContentError& e) {
        Platform::Log::Error("[Skins]: {}", e.what());
    }
    if (db->skins_.empty()) {
        Platform::Log::Error("[Skins]: no usable board skin in {}; the wood skin stands in", path);
        db->skins_.push_back(std::make_unique<PlanksSkin>("Skin Wood", "Wood", BoardSkinSettings::Load("skins/classic.json")));
    }
    return db;
}

}  // namespace Tallowick
