// The board's piece factory: one pool per template of the loaded skin.
// Unload the stage before the skin: the skin's pieces are destroyed with their pools.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "board/BaseBehavior.h"
#include "board/BaseHoleBehavior.h"
#include "board/IPieceFactory.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/ScrewBehavior.h"
#include "framework/pool/PoolGeneric.h"
#include "platform/core/Math.h"
#include "skins/PlanksSkinData.h"

namespace Tallowick {

class SkinsManager final : public IPieceFactory {
public:
    SkinsManager() = default;
    ~SkinsManager() override;
    SkinsManager(const SkinsManager&) = delete;
    SkinsManager& operator=(const SkinsManager&) = delete;

    void LoadSkin(std::shared_ptr<const PlanksSkinData> data);
    // Changes the look of every piece, those on the board included, without taking them down: sprites and
    // tints come from the new skin, everything else (places, motion, joints, selection) stays. The skins
    // share the piece shapes, so colliders need no change.
    void SwapSkin(std::shared_ptr<const PlanksSkinData> data);
    void UnloadSkin();
    const PlanksSkinData* Data() const { return data_.get(); }
    bool IsSkinLoaded() const { return data_ != nullptr; }

    // An active piece of the loaded skin, or nullptr with no skin (or no entry for the shape).
    PlankBehavior* GetPlank(PlankType plankType) override;
    ScrewBehavior* GetScrew() override;
    BaseHoleBehavior* GetBaseHole() override;
    PlankHoleBehavior* GetPlankHole() override;
    BaseBehavior* GetBase() override;
    Platform::Color GetLayerPlankColor(int layerId) const override;
    bool PlankSprite(PlankType type, std::span<const Platform::Vector2> holes, Platform::Vector2 scale,
                     Platform::Sprite& out) override;
    // The loaded skin's pictures of plank shapes, made now (see IPlankArt::PrepareShape).
    void PrepareArt(std::span<const PlankType> types) const;
    // One shape's picture made on a worker (IPlankArt::PrepareShapeAside); true once it is made, and with
    // no skin to make it for.
    bool PrepareArtAside(PlankType type) const;
    // The shape's shadow picture rasterised on a worker for the current renderer; true once it is made,
    // and where there is nothing to make or no renderer.
    bool PrepareShadowAside(PlankType type) const;

    PoolGeneric<PlankBehavior>* PlankPool(PlankType type) const;
    PoolGeneric<ScrewBehavior>* ScrewPool() const { return screwPool_.get(); }
    PoolGeneric<PlankHoleBehavior>* PlankHolePool() const { return plankHolePool_.get(); }
    PoolGeneric<BaseHoleBehavior>* BaseHolePool() const { return baseHolePool_.get(); }
    PoolGeneric<BaseBehavior>* BaseBoardPool() const { return baseBoardPool_.get(); }

private:
    template <class T>
    static void Drop(std::unique_ptr<PoolGeneric<T>>& pool);
    template <class T>
    static void RestylePool(PoolGeneric<T>* pool, const Platform::Template& before, const Platform::Template& after);
    // A template that builds from whatever skin is loaded when the pool grows.
    Platform::Template Current(std::string name, const Platform::Template& (*pick)(const PlanksSkinData&));
    Platform::Template CurrentPlank(PlankType type, const Platform::Template& fallback);

    std::shared_ptr<const PlanksSkinData> data_;
    std::vector<std::pair<PlankType, std::unique_ptr<PoolGeneric<PlankBehavior>>>> plankPools_;
    std::unique_ptr<PoolGeneric<ScrewBehavior>> screwPool_;
    std::unique_ptr<PoolGeneric<PlankHoleBehavior>> plankHolePool_;
    std::unique_ptr<PoolGeneric<BaseHoleBehavior>> baseHolePool_;
    std::unique_ptr<PoolGeneric<BaseBehavior>> baseBoardPool_;
};

}  // namespace Tallowick
