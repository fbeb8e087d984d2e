/*
 * Finds objects by name, testing a root before its descendants and those before the next root.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace Platform {

// Defined here because deleting roots_ needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::Find(const std::string& name) const {
    for (auto& r : roots_) {
        if (r->name() == name) return r.get();
        if (auto* found = r->FindChild(name)) return found;
    }
    return nullptr;
}

}  // namespace Platform
