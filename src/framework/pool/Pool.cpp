/*
 * Takes scan the list for an inactive object, activate it and hand it out; with none free, a new
 * one is built unless the cap is reached. Callers give an object back by deactivating it. Apart
 * from Clear, the operations call Init first, so a configured pool registers itself on first use.
 */
#include "framework/pool/Pool.h"

namespace Tallowick {

using Platform::GameObject;
using Platform::Transform;

namespace {
std::string NameOr(std::string name, const Platform::Template& t) {
    return name.empty() ? t.name() : name;
}
}  // namespace

Pool::Pool(Platform::Template objectTemplate) : Pool(std::move(objectTemplate), std::string(), nullptr) {}

Pool::Pool(Platform::Template objectTemplate, Transform* container)
    : Pool(std::move(objectTemplate), std::string(), container) {}

Pool::Pool(Platform::Template objectTemplate, std::string name)
    : Pool(std::move(objectTemplate), std::move(name), nullptr) {}

// The base is initialised before template_, so NameOr still reads objectTemplate before it is
// moved from. The cap is off here, which leaves the limit of 10 without effect.
Pool::Pool(Platform::Template objectTemplate, std::string name, Transform* container)
    : PoolBase(NameOr(std::move(name), objectTemplate), container, false, 10),
      template_(std::move(objectTemplate)) {
    Init();
}

Pool::Pool(PoolSettings settings)
    : PoolBase(NameOr(std::move(settings.name), settings.objectTemplate), settings.objectsContainer,
               settings.capSize, settings.maxSize),
      template_(std::move(settings.objectTemplate)) {}

void Pool::Init() {
    // The IsInited test must come first: a registered pool would find its own name in PoolManager
    // and report a duplicate. After a failure, the next use tries again.
    if (IsInited() || !CheckName()) return;
    if (!template_) {
        LogNoTemplate();
        return;
    }
    CompleteRegistration();
}

GameObject* Pool::GetPooledObject() {
    Init();
    if (!IsInited()) return nullptr;
    const ScanResult scan = FindFree(pooledObjects_);
    if (scan.freeIndex >= 0) {
        GameObject* o = pooledObjects_[static_cast<std::size_t>(scan.freeIndex)].Get();
        o->SetActive(true);
        return o;
    }
    // Nothing was free, so liveCount is complete. With a cap of 3, three live objects give
    // nullptr; if one was destroyed from outside, two are left and a new one is made.
    if (AtCap(scan.liveCount)) return nullptr;
    return AddObjectToPool(true);
}

GameObject* Pool::AddObjectToPool(bool state) {
    Init();
    if (!IsInited()) return nullptr;
    auto object = Build(template_, pooledObjects_.size(), state);
    if (!object) return nullptr;
    // Listed before it enters the scene, so its Awake may already take from this pool.
    pooledObjects_.emplace_back(object.get());
    return Place(std::move(object));
}

void Pool::CreatePoolObjects(int count) {
    Init();
    if (!IsInited()) return;
    // Tops up to count live objects instead of adding count: with 3 live and a count of 5, it
    // makes 2. A negative count makes none, and the cap is not consulted.
    for (auto live = LiveCount(pooledObjects_); live < static_cast<std::size_t>(count < 0 ? 0 : count);
         ++live)
        if (!AddObjectToPool(false)) return;
}

void Pool::ReturnToPoolEverything(bool resetParent) {
    Init();
    if (!IsInited()) return;
    ReturnAll(pooledObjects_, resetParent);
}

void Pool::Clear() {
    DestroyAll(pooledObjects_);
}

}  // namespace Tallowick
