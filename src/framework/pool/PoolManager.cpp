/*
 * Keeps one process-wide registry in which a pool can be found by the hash of its name or reached
 * by walking the registration order. AddPool enters a pool in both the list and the map, and
 * Forget takes it out of both, so the two hold the same pools. These entries are plain pointers: a
 * pool belongs to its creator unless it was handed to Keep, which holds it until Reset.
 */
#include "framework/pool/PoolManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "framework/utils/NameHash.h"
#include "platform/core/GameObject.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {
struct PoolManagerState {
    std::vector<IPool*> poolsList;
    std::unordered_map<int32_t, IPool*> poolsDictionary;
    Platform::Handle<Platform::GameObject> defaultContainer;
    // Last, so that it is torn down while the registry it unregisters from still exists.
    std::vector<std::unique_ptr<IPool>> kept;
};

// Built on the first call, so a pool created during static initialisation elsewhere can already
// register.
PoolManagerState& State() {
    static PoolManagerState state;
    return state;
}

void Forget(const IPool* pool, int32_t hash) {
    auto& s = State();
    if (auto it = s.poolsDictionary.find(hash); it != s.poolsDictionary.end() && it->second == pool)
        s.poolsDictionary.erase(it);
    std::erase(s.poolsList, pool);
}
}  // namespace

void PoolManager::Init() {
    Reset();
}

void PoolManager::Reset() {
    auto& s = State();
    // Taken out of the state first, so the pools die only after the list and map are empty and no
    // destructor changes a container that is being cleared.
    auto kept = std::move(s.kept);
    s.kept.clear();
    s.poolsList.clear();
    s.poolsDictionary.clear();
    s.defaultContainer.Reset();
    kept.clear();  // their destructors find nothing left to unregister
}

bool PoolManager::AddPool(IPool* pool) {
    if (!pool) return false;
    auto& s = State();
    const int32_t hash = NameHash(pool->Name());
    // Only hashes are compared, so two different names with equal hashes also count as duplicates.
    if (s.poolsDictionary.contains(hash)) {
        Platform::Log::Error("[Pool] Adding a new pool failed. Name \"{}\" already exists.", pool->Name());
        return false;
    }
    s.poolsDictionary.emplace(hash, pool);
    s.poolsList.push_back(pool);
    return true;
}

bool PoolManager::HasPool(std::string_view name) {
    return State().poolsDictionary.contains(NameHash(name));
}

IPool* PoolManager::GetPoolByName(std::string_view poolName) {
    auto& s = State();
    if (auto it = s.poolsDictionary.find(NameHash(poolName)); it != s.poolsDictionary.end())
        return it->second;
    Platform::Log::Error("[Pool] Not found pool with name: '{}'", poolName);
    return nullptr;
}

void PoolManager::DestroyPool(IPool* pool) {
    if (!pool) return;
    // Emptying comes before unregistering. The pool object itself is not deleted here; a kept one
    // stays in memory until Reset.
    pool->Clear();
    // A pool that never registered must not take the registered one of its name with it.
    Forget(pool, NameHash(pool->Name()));
}

void PoolManager::Unload() {
    auto& pools = State().poolsList;
    // By index: a pool's OnDisable callbacks may register or destroy pools.
    for (std::size_t i = 0; i < pools.size(); ++i)
        pools[i]->ReturnToPoolEverything(true);
}

std::string PoolManager::FormatName(std::string_view name, int elementIndex) {
    return fmt::format(OBJECT_FORMAT, name, elementIndex);
}

Platform::Transform* PoolManager::DefaultContainer() {
    Platform::GameObject* c = State().defaultContainer.Get();
    // A container that is already being destroyed counts as unset, so nothing gets parented to it.
    return c && !c->isDestroying() ? &c->transform() : nullptr;
}

void PoolManager::SetDefaultContainer(Platform::Transform* container) {
    State().defaultContainer = container ? &container->gameObject() : nullptr;
}

const std::vector<IPool*>& PoolManager::Pools() {
    return State().poolsList;
}

IPool* PoolManager::Keep(std::unique_ptr<IPool> pool) {
    IPool* raw = pool.get();
    // Moving the unique_ptr leaves the pool at the same address, so raw stays valid. Keeping a
    // pool does not register it.
    if (raw) State().kept.push_back(std::move(pool));
    return raw;
}

void PoolManager::Unregister(const IPool* pool) {
    if (pool) Forget(pool, NameHash(pool->Name()));
}

}  // namespace Tallowick
