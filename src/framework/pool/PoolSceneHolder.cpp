/*
 * Builds the configured pools at construction, initialises them in Awake, and on destruction has
 * PoolManager clear and unregister each single-template pool while this component still owns its
 * memory.
 */
#include "framework/pool/PoolSceneHolder.h"

#include "framework/pool/PoolManager.h"

namespace Tallowick {

PoolSceneHolder::PoolSceneHolder(std::vector<PoolSettings> pools,
                                 std::optional<PoolMultipleSettings> poolMultiple) {
    pools_.reserve(pools.size());
    for (auto& settings : pools)
        pools_.push_back(std::make_unique<Pool>(std::move(settings)));
    if (poolMultiple) poolMultiple_ = std::make_unique<PoolMultiple>(std::move(*poolMultiple));
}

void PoolSceneHolder::Awake() {
    for (auto& pool : pools_)
        pool->Init();
}

void PoolSceneHolder::OnDestroy() {
    for (auto& pool : pools_)
        PoolManager::DestroyPool(pool.get());
}

}  // namespace Tallowick
