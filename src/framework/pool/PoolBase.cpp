/*
 * Carries out the steps the pool kinds share. Registration runs CheckName, then the kind's own
 * template checks, then CompleteRegistration; object making runs Build, then Place, with the kind
 * listing the object in between. Failures are logged and leave the pool unregistered or the caller
 * with nullptr.
 */
#include "framework/pool/PoolBase.h"

#include "framework/pool/PoolManager.h"
#include "platform/loop/App.h"
#include "platform/util/Log.h"

namespace Tallowick {

using Platform::GameObject;
using Platform::Log;
using Platform::Transform;

PoolBase::PoolBase(std::string name, Transform* container, bool capSize, int maxSize)
    : name_(std::move(name)),
      container_(container ? &container->gameObject() : nullptr),
      hasContainer_(container != nullptr),
      capSize_(capSize),
      maxSize_(maxSize) {}

PoolBase::~PoolBase() {
    // The objects stay in their scene; only the registry must not keep a dangling pool.
    if (inited_) PoolManager::Unregister(this);
}

Transform* PoolBase::ObjectsContainer() const {
    GameObject* c = Live(container_);
    return c ? &c->transform() : nullptr;
}

bool PoolBase::CheckName() const {
    if (name_.empty()) {
        Log::Error(
            "[Pool]: Pool initialization failed. A unique name (ID) must be provided. Please ensure the "
            "'name' "
            "field is not empty before proceeding.");
        return false;
    }
    // Matches any registered pool, this one included, so callers skip the check once the pool is
    // inited.
    if (PoolManager::PoolExists(name_)) {
        Log::Error(
            "[Pool]: Pool initialization failed. A pool with the name '{}' already exists in the "
            "PoolManager. "
            "Please use a unique name for each pool to avoid conflicts.",
            name_);
        return false;
    }
    return true;
}

void PoolBase::LogInitFailure(std::string_view reason) const {
    Log::Error("[Pool] Pool initialization failed. {}", reason);
}

void PoolBase::LogNoTemplate() const {
    LogInitFailure(fmt::format("The pool '{}' has no template attached.", name_));
}

void PoolBase::CompleteRegistration() {
    // When AddPool refuses, inited_ stays false and the next Init starts over.
    inited_ = PoolManager::AddPool(this);
}

std::unique_ptr<GameObject> PoolBase::Build(const Platform::Template& from, std::size_t index,
                                            bool active) const {
    auto object = from.Build();
    if (!object) {
        Log::Error("[Pool]: The template of pool '{}' made no object.", name_);
        return nullptr;
    }
    object->SetName(PoolManager::FormatName(name_, static_cast<int>(index)));
    // Set before Place, so an object made in advance enters the scene already inactive.
    object->SetActive(active);
    return object;
}

GameObject* PoolBase::Place(std::unique_ptr<GameObject> object) {
    Transform* parent = ObjectsContainer();
    // Warns once per pool, however many objects are made after the loss.
    if (hasContainer_ && !parent && !containerLossReported_) {
        containerLossReported_ = true;
        Log::Warning(
            "[Pool]: The objects container of pool '{}' was destroyed; new objects go to the top level.",
            name_);
    }
    // An object joins its container's scene, which need not be the active one; without a container
    // it goes to the active scene.
    Platform::Scene* scene =
        parent ? parent->gameObject().scene() : Platform::App::Current()->scenes().activeScene();
    return GameObject::Adopt(std::move(object), parent, scene);
}

// Unlike Place, which uses the top level when there is no container, returned objects fall back to
// PoolManager's default container.
Transform* PoolBase::ReturnParent() const {
    if (Transform* own = ObjectsContainer()) return own;
    return PoolManager::DefaultContainer();
}

// FindFree calls this for each dead entry it passes. Such entries stay listed until the pool is
// cleared, so later takes can report them again.
void PoolBase::ReportDestroyed() const {
    Log::Error(
        "[Pool]: A pooled object ({}) was destroyed externally. This may indicate that an object was not "
        "properly "
        "returned to the pool, or its parent object was destroyed. Please review your object management "
        "logic to "
        "prevent unintended object destruction.",
        name_);
}

}  // namespace Tallowick
