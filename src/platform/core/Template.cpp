#include "platform/core/Template.h"

#include "platform/loop/App.h"
#include "platform/util/Log.h"

namespace Platform {

std::unique_ptr<GameObject> Template::Build() const {
    if (!builder_) {
        Log::Error("Template '" + name_ + "' has no builder.");
        return nullptr;
    }
    auto object = builder_();
    if (object && object->name().empty()) object->SetName(name_);
    return object;
}

GameObject* Template::Instantiate(Transform* parent) const {
    auto object = Build();
    if (!object) return nullptr;
    Scene* scene = parent ? parent->gameObject().scene() : App::Current()->scenes().activeScene();
    return GameObject::Adopt(std::move(object), parent, scene);
}

}  // namespace Platform
