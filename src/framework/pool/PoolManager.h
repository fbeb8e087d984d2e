// The registry of pools by name hash, for the whole process.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/pool/IPool.h"

namespace Platform {
class Transform;
}

namespace Tallowick {

class PoolManager {
public:
    // Names of pooled objects: pool name and index ("Screw e0").
    static constexpr std::string_view OBJECT_FORMAT = "{0} e{1}";

    // Both leave an empty registry; pools still alive are forgotten, their objects untouched.
    static void Init();
    static void Reset();

    // False, with an error, when a pool of that name hash is registered already.
    static bool AddPool(IPool* pool);
    static bool HasPool(std::string_view name);
    static bool PoolExists(std::string_view name) { return HasPool(name); }
    static IPool* GetPoolByName(std::string_view poolName);
    // Clears the pool and unregisters it (only if it is the very pool registered under its name).
    static void DestroyPool(IPool* pool);
    // Returns every object of every pool, moving each back under its container.
    static void Unload();
    static std::string FormatName(std::string_view name, int elementIndex);
    static Platform::Transform* GetContainer(Platform::Transform* container) { return container; }

    // Where pools without a container of their own put objects back on Unload; nullptr unless set.
    static Platform::Transform* DefaultContainer();
    static void SetDefaultContainer(Platform::Transform* container);

    // Registered pools in registration order.
    static const std::vector<IPool*>& Pools();
    // Keeps a pool alive until Reset(), for pools nobody else owns (made on demand by GetPool).
    static IPool* Keep(std::unique_ptr<IPool> pool);
    // Drops a pool that is going away, leaving its objects alone.
    static void Unregister(const IPool* pool);
};

}  // namespace Tallowick
