// Save records of skin selection: one unlock flag per skin, and the selected skins of every provider.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "framework/save/ISaveObject.h"

namespace Tallowick {

class SkinSave final : public SaveRecord<SkinSave> {
public:
    // Starts locked; AbstractSkinData::Unlock sets it, and nothing here clears it again.
    bool IsUnlocked = false;
    static constexpr auto Fields() { return std::tuple{SaveField("IsUnlocked", &SkinSave::IsUnlocked)}; }
};

class SkinControllerSave final : public SaveRecord<SkinControllerSave> {
public:
    static constexpr const char* SAVE_NAME = "Skin Controller Save";

    // Hashes of skin ids, one per provider with a selection. The list doesn't say which provider
    // an entry belongs to, so a reader has to match hashes against the skins.
    std::vector<int32_t> selectedSkins;

    int SelectedSkinsCount() const { return static_cast<int>(selectedSkins.size()); }
    // Throws std::out_of_range for a bad index, a negative one included, since the cast makes it
    // huge.
    int32_t GetSelectedSkin(int index) const { return selectedSkins.at(static_cast<std::size_t>(index)); }
    void Replace(std::vector<int32_t> newSelectedSkins) { selectedSkins = std::move(newSelectedSkins); }

    static constexpr auto Fields() {
        return std::tuple{SaveField("selectedSkins", &SkinControllerSave::selectedSkins)};
    }
};

}  // namespace Tallowick
