/*
 * Keeps named builders in one process-wide list and turns them into object trees. Instantiate
 * calls Build for a detached tree, then hands it to GameObject::Adopt, which activates it.
 */
#include "platform/core/Template.h"

#include <vector>

#include "platform/loop/App.h"
#include "platform/util/Log.h"

namespace Platform {

namespace {
std::vector<Template>& Registry() {
    // Created on first use, so registering during static initialisation works too.
    static std::vector<Template> registry;
    return registry;
}
}  // namespace

void Template::Register(Template tpl) {
    for (auto& t : Registry())
        if (t.name() == tpl.name()) {
            t = std::move(tpl);
            return;
        }
    // Growing the vector may move its entries, so a pointer from Find may not outlast the next new
    // name.
    Registry().push_back(std::move(tpl));
}

const Template* Template::Find(const std::string& name) {
    for (auto& t : Registry())
        if (t.name() == name) return &t;
    return nullptr;
}

void Template::ClearRegistry() {
    Registry().clear();
}

std::unique_ptr<GameObject> Template::Build() const {
    if (!builder_) {
        Log::Error("Template '" + name_ + "' has no builder.");
        return nullptr;
    }
    auto object = builder_();
    // A name given by the builder is kept.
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
