#include "skins/SkinsManager.h"

#include <string>

#include "board/BaseBehavior.h"
#include "board/BaseHoleBehavior.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/ScrewBehavior.h"
#include "framework/pool/PoolManager.h"

namespace Tallowick {

SkinsManager::~SkinsManager() {
    UnloadSkin();
}

void SkinsManager::LoadSkin(std::shared_ptr<const PlanksSkinData> data) {
    if (data_) UnloadSkin();
    data_ = std::move(data);
    plankPools_.clear();
    if (!data_) return;
    for (const PlankData& entry : data_->planks) {
        auto pool = std::make_unique<PoolGeneric<PlankBehavior>>(entry.Template(),
                                                                 std::string(ToString(entry.Type())));
        plankPools_.emplace_back(entry.Type(), std::move(pool));
    }
    screwPool_ = std::make_unique<PoolGeneric<ScrewBehavior>>(data_->screwTemplate, "Screw");
    plankHolePool_ = std::make_unique<PoolGeneric<PlankHoleBehavior>>(data_->plankHoleTemplate, "Plank Hole");
    baseHolePool_ = std::make_unique<PoolGeneric<BaseHoleBehavior>>(data_->baseHoleTemplate, "Base Hole");
    baseBoardPool_ = std::make_unique<PoolGeneric<BaseBehavior>>(data_->backTemplate, "Base Board");
}

template <class T>
void SkinsManager::Drop(std::unique_ptr<PoolGeneric<T>>& pool) {
    if (!pool) return;
    pool->ReturnToPoolEverything(false);
    PoolManager::DestroyPool(pool.get());
    pool.reset();
}

void SkinsManager::UnloadSkin() {
    if (!data_) return;
    Drop(plankHolePool_);
    Drop(baseHolePool_);
    Drop(screwPool_);
    Drop(baseBoardPool_);
    for (auto& entry : plankPools_)
        Drop(entry.second);
    plankPools_.clear();
    data_.reset();
}

PoolGeneric<PlankBehavior>* SkinsManager::PlankPool(PlankType type) const {
    for (const auto& entry : plankPools_)
        if (entry.first == type) return entry.second.get();
    return nullptr;
}

PlankBehavior* SkinsManager::GetPlank(PlankType plankType) {
    if (!data_) return nullptr;
    auto* pool = PlankPool(plankType);
    return pool ? pool->GetPooledComponent() : nullptr;
}

ScrewBehavior* SkinsManager::GetScrew() {
    return data_ && screwPool_ ? screwPool_->GetPooledComponent() : nullptr;
}

BaseHoleBehavior* SkinsManager::GetBaseHole() {
    return data_ && baseHolePool_ ? baseHolePool_->GetPooledComponent() : nullptr;
}

PlankHoleBehavior* SkinsManager::GetPlankHole() {
    return data_ && plankHolePool_ ? plankHolePool_->GetPooledComponent() : nullptr;
}

BaseBehavior* SkinsManager::GetBase() {
    return data_ && baseBoardPool_ ? baseBoardPool_->GetPooledComponent() : nullptr;
}

bool SkinsManager::PlankSprite(PlankType type, std::span<const Platform::Vector2> holes,
                               Platform::Vector2 scale, Platform::Sprite& out) {
    if (!data_ || !data_->PlankArt()) return false;
    out = data_->PlankArt()->PlankSprite(type, holes, scale);
    return true;
}

Platform::Color SkinsManager::GetLayerPlankColor(int layerId) const {
    return data_ ? data_->GetLayerColor(layerId) : Platform::Color::White();
}

void SkinsManager::PrepareArt(PlankType type) const {
    if (data_ && data_->PlankArt()) data_->PlankArt()->PrepareShape(type);
}

}  // namespace Tallowick
