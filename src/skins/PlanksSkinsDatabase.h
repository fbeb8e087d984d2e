// The board skins that can be chosen (content/skins/board_skins.json): each a palette drawn over the one set
// of piece shapes and tunables, its pieces built the first time the skin is used.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skins/BoardSkinSettings.h"
#include "skins/PlanksSkinData.h"
#include "skins/SkinsController.h"

namespace Tallowick {

class PlanksSkin final : public AbstractSkinData {
public:
    PlanksSkin(std::string id, std::string name, BoardSkinSettings settings)
        : AbstractSkinData(std::move(id)), name_(std::move(name)), settings_(std::move(settings)) {}
    const std::string& Name() const { return name_; }
    const BoardSkinSettings& Settings() const { return settings_; }
    // Built once, then shared by every load of the skin.
    std::shared_ptr<const PlanksSkinData> Data();

private:
    std::string name_;
    BoardSkinSettings settings_;
    std::shared_ptr<const PlanksSkinData> data_;
};

class PlanksSkinsDatabase final : public AbstractSkinsProvider {
public:
    static constexpr const char* FILE_NAME = "skins/board_skins.json";

    // Reads the file; on a problem logs it and keeps what could be read, at least the built-in wood skin.
    static std::unique_ptr<PlanksSkinsDatabase> Load(const std::string& path = FILE_NAME);

    int SkinsCount() const override { return static_cast<int>(skins_.size()); }
    ISkinData* GetSkinData(int index) const override;
    using AbstractSkinsProvider::GetSkinData;
    PlanksSkin* Skin(int index) const { return static_cast<PlanksSkin*>(GetSkinData(index)); }

    // Record names other parts of the game use; a skin id equal to one would share its save record.
    static bool IsReservedId(const std::string& id);

private:
    std::vector<std::unique_ptr<PlanksSkin>> skins_;
};

}  // namespace Tallowick
