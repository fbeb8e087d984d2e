/*
 * Hands out board pieces from pools whose templates look up the current skin each time they build.
 * LoadSkin creates the pools, the Get methods draw from them, and UnloadSkin returns and destroys
 * everything. SwapSkin instead keeps the pools and restyles their pieces in place, comparing a
 * sample built from the old skin with one from the new. The shared data_ pointer links these
 * paths: it marks whether a skin is loaded, and pieces made after a swap follow it.
 */
#include "skins/SkinsManager.h"

#include <string>

#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"

#include "board/BaseBehavior.h"
#include "board/BaseHoleBehavior.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/ScrewBehavior.h"
#include "framework/pool/PoolManager.h"

namespace Tallowick {

SkinsManager::~SkinsManager() {
    // The pool templates capture this, so the pools have to go while the manager still exists.
    UnloadSkin();
}

using Platform::GameObject;
using Platform::SpriteRenderer;
using Platform::Template;

namespace {

// Walks a live piece next to two builds of its template (old skin, new skin), matching children by name.
// A tint the piece's behaviour changed (a highlight, a plank's layer colour) is left as it is.
void RestyleTree(GameObject& live, const GameObject& before, const GameObject& after) {
    std::vector<SpriteRenderer*> l, b, a;
    live.GetComponents(l);
    before.GetComponents(b);
    after.GetComponents(a);
    // Renderers are paired by position, so a live one beyond the end of the new sample's list
    // keeps its look.
    for (std::size_t i = 0; i < l.size() && i < a.size(); ++i) {
        if (!a[i]->sprite().texture) continue;  // drawn at run time (a plank's cut picture)
        l[i]->SetSprite(a[i]->sprite());
        // A tint still equal to the old template's was not changed by the piece. If the old
        // template is white and the new one brown, a white piece turns brown, but one highlighted
        // red stays red.
        if (i < b.size() && l[i]->color() == b[i]->color()) l[i]->SetColor(a[i]->color());
    }
    // Marks live children already paired, so that two children with the same name go to two
    // different children of the new sample, in order.
    std::vector<bool> used(live.children().size(), false);
    for (const auto& childAfter : after.children()) {
        const GameObject* childBefore = nullptr;
        for (const auto& c : before.children())
            if (c->name() == childAfter->name()) childBefore = c.get();
        for (std::size_t i = 0; i < live.children().size(); ++i) {
            if (used[i] || live.children()[i]->name() != childAfter->name()) continue;
            used[i] = true;
            // A child missing from the old sample is left alone but still counts as paired. Live
            // children whose name isn't in the new sample are never visited.
            if (childBefore) RestyleTree(*live.children()[i], *childBefore, *childAfter);
            break;
        }
    }
}

}  // namespace

// The template reads data_ when it builds, not when it is made, so a pool that grows after
// SwapSkin produces pieces of the new skin. With no skin it builds nothing.
Template SkinsManager::Current(std::string name, const Template& (*pick)(const PlanksSkinData&)) {
    return Template(name, [this, pick] { return data_ ? pick(*data_).Build() : nullptr; });
}

// The fallback is captured by value: if a swapped-in skin has no entry for this shape, the pool
// can still grow with the look it was created with.
Template SkinsManager::CurrentPlank(PlankType type, const Template& fallback) {
    return Template(fallback.name(), [this, type, fallback] {
        const PlankData* entry = data_ ? data_->GetPlankData(type) : nullptr;
        return entry ? entry->Template().Build() : fallback.Build();
    });
}

void SkinsManager::LoadSkin(std::shared_ptr<const PlanksSkinData> data) {
    // The old pools have to be torn down first, since the assignments below would replace them
    // without returning their pieces. Null data therefore amounts to an unload.
    if (data_) UnloadSkin();
    data_ = std::move(data);
    plankPools_.clear();
    if (!data_) return;
    // If a shape is listed twice, both entries get a pool, but PlankPool and GetPlankData each
    // find the first.
    for (const PlankData& entry : data_->planks) {
        auto pool = std::make_unique<PoolGeneric<PlankBehavior>>(CurrentPlank(entry.Type(), entry.Template()),
                                                                 std::string(ToString(entry.Type())));
        plankPools_.emplace_back(entry.Type(), std::move(pool));
    }
    screwPool_ = std::make_unique<PoolGeneric<ScrewBehavior>>(
        Current("Screw", [](const PlanksSkinData& d) -> const Template& { return d.screwTemplate; }), "Screw");
    plankHolePool_ = std::make_unique<PoolGeneric<PlankHoleBehavior>>(
        Current("Plank Hole", [](const PlanksSkinData& d) -> const Template& { return d.plankHoleTemplate; }),
        "Plank Hole");
    baseHolePool_ = std::make_unique<PoolGeneric<BaseHoleBehavior>>(
        Current("Base Hole", [](const PlanksSkinData& d) -> const Template& { return d.baseHoleTemplate; }),
        "Base Hole");
    baseBoardPool_ = std::make_unique<PoolGeneric<BaseBehavior>>(
        Current("Base Board", [](const PlanksSkinData& d) -> const Template& { return d.backTemplate; }),
        "Base Board");
}

template <class T>
void SkinsManager::RestylePool(PoolGeneric<T>* pool, const Template& before, const Template& after) {
    if (!pool || !before || !after) return;
    // The two samples are built once per pool, serve for all its pieces, and are destroyed on
    // return.
    std::unique_ptr<GameObject> b = before.Build(), a = after.Build();
    if (!b || !a) return;
    for (const auto& handle : pool->PooledObjects())
        if (T* piece = handle.Get()) RestyleTree(piece->gameObject(), *b, *a);
}

void SkinsManager::SwapSkin(std::shared_ptr<const PlanksSkinData> data) {
    // With no skin loaded this is a plain load, and with null data an unload.
    if (!data_ || !data) {
        LoadSkin(std::move(data));
        return;
    }
    if (data == data_) return;
    // Holds the old skin alive until the end, as its templates are needed for comparison. data_ is
    // switched before any restyling because PlankBehavior::Restyle is given this manager, whose
    // answers must come from the new skin.
    std::shared_ptr<const PlanksSkinData> old = std::move(data_);
    data_ = std::move(data);
    RestylePool(screwPool_.get(), old->screwTemplate, data_->screwTemplate);
    RestylePool(plankHolePool_.get(), old->plankHoleTemplate, data_->plankHoleTemplate);
    RestylePool(baseHolePool_.get(), old->baseHoleTemplate, data_->baseHoleTemplate);
    RestylePool(baseBoardPool_.get(), old->backTemplate, data_->backTemplate);
    // Pools are neither added nor removed here, so the set of shapes stays the one LoadSkin made.
    for (auto& [type, pool] : plankPools_) {
        const PlankData* before = old->GetPlankData(type);
        const PlankData* after = data_->GetPlankData(type);
        if (before && after) RestylePool(pool.get(), before->Template(), after->Template());
        // Runs even when one of the skins lacks the shape. It follows the template pass, which
        // leaves sprites without a template texture, such as a plank's cut picture, untouched.
        for (const auto& handle : pool->PooledObjects())
            if (PlankBehavior* plank = handle.Get()) plank->Restyle(*this);
    }
}

template <class T>
void SkinsManager::Drop(std::unique_ptr<PoolGeneric<T>>& pool) {
    if (!pool) return;
    // The order matters: pieces go back while the pool still works, and PoolManager is given the
    // raw pointer before reset frees the pool.
    pool->ReturnToPoolEverything(false);
    PoolManager::DestroyPool(pool.get());
    pool.reset();
}

void SkinsManager::UnloadSkin() {
    // Makes a repeated call harmless, such as the destructor's after an explicit unload.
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
    // On false, out is left untouched, so the caller must test the result before using it.
    if (!data_ || !data_->PlankArt()) return false;
    out = data_->PlankArt()->PlankSprite(type, holes, scale);
    return true;
}

Platform::Color SkinsManager::GetLayerPlankColor(int layerId) const {
    return data_ ? data_->GetLayerColor(layerId) : Platform::Color::White();
}

bool SkinsManager::PrepareArtAside(PlankType type) const {
    // Nothing to prepare counts as done; otherwise a caller asking again each frame would wait
    // forever.
    return !data_ || !data_->PlankArt() || data_->PlankArt()->PrepareShapeAside(type);
}

bool SkinsManager::PrepareShadowAside(PlankType type) const {
    const PlankData* plank = data_ ? data_->GetPlankData(type) : nullptr;
    Platform::RenderSystem* render = Platform::RenderSystem::Current();
    // A missing entry, shadow or renderer also counts as done, for the same reason as in
    // PrepareArtAside.
    if (!plank || !plank->Shadow().valid() || !render) return true;
    return render->renderer().textures().Prepare(*plank->Shadow().texture);
}

void SkinsManager::PrepareArt(std::span<const PlankType> types) const {
    if (data_ && data_->PlankArt()) data_->PlankArt()->PrepareShapes(types);
}

}  // namespace Tallowick
