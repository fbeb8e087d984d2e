/*
 * Finds or makes the pool for a template, and sets transforms on objects just taken. The setters
 * share one helper that skips nullptr and returns its argument, so a chain can follow a take
 * directly.
 */
#include "framework/pool/PoolExtensions.h"

#include <memory>

#include "framework/pool/Pool.h"
#include "framework/pool/PoolManager.h"

namespace Tallowick::PoolExtensions {

// The match is by name alone, so another template with the same name gets the existing pool. A new
// Pool registers in its constructor, which lets the next call find it.
IPool* GetPool(const Platform::Template& objectTemplate) {
    if (PoolManager::HasPool(objectTemplate.name())) return PoolManager::GetPoolByName(objectTemplate.name());
    return PoolManager::Keep(std::make_unique<Pool>(objectTemplate));
}

namespace {
// Runs set before returning, so the setters' lambdas can capture their arguments by reference.
template <class F>
GameObject* Apply(GameObject* object, F&& set) {
    if (object) set(object->transform());
    return object;
}
}  // namespace

// A take only activates the object, so its transform still has the values of its last use until
// they are set again.
GameObject* SetPosition(GameObject* object, Vector3 position) {
    return Apply(object, [&](Platform::Transform& t) { t.SetPosition(position); });
}
GameObject* SetPositionAndRotation(GameObject* object, Vector3 position, Quaternion rotation) {
    return Apply(object, [&](Platform::Transform& t) { t.SetPositionAndRotation(position, rotation); });
}
GameObject* SetLocalPosition(GameObject* object, Vector3 position) {
    return Apply(object, [&](Platform::Transform& t) { t.SetLocalPosition(position); });
}
GameObject* SetScale(GameObject* object, Vector3 scale) {
    return Apply(object, [&](Platform::Transform& t) { t.SetLocalScale(scale); });
}
GameObject* SetEulerAngles(GameObject* object, Vector3 angles) {
    return Apply(object, [&](Platform::Transform& t) { t.SetEulerAngles(angles); });
}
GameObject* SetLocalEulerAngles(GameObject* object, Vector3 angles) {
    return Apply(object, [&](Platform::Transform& t) { t.SetLocalEulerAngles(angles); });
}
GameObject* SetRotation(GameObject* object, Quaternion rotation) {
    return Apply(object, [&](Platform::Transform& t) { t.SetRotation(rotation); });
}
GameObject* SetLocalRotation(GameObject* object, Quaternion rotation) {
    return Apply(object, [&](Platform::Transform& t) { t.SetLocalRotation(rotation); });
}
// An object left under a foreign parent is lost to its pool if that parent is destroyed;
// ReturnToPoolEverything(true) moves it back.
GameObject* SetParent(GameObject* object, Platform::Transform* parent, bool worldPositionStays) {
    return Apply(object, [&](Platform::Transform& t) { t.SetParent(parent, worldPositionStays); });
}

}  // namespace Tallowick::PoolExtensions
