/*
 * Keeps the process-wide start-up state in one static State, which the first start-up object to
 * wake fills in. Awake sets up the modules and Start then begins the loading, which happens once
 * until Reset puts a fresh State in place.
 */
#include "startup/Initializer.h"

#include "platform/core/GameObject.h"
#include "startup/GameLoading.h"

namespace Tallowick {

Initializer::State Initializer::s;

Platform::Transform* Initializer::InitializerTransform() {
    auto* o = s.object.Get();
    return o ? &o->transform() : nullptr;
}

bool Initializer::IsModuleInitialized(const std::type_info& type) {
    if (!s.settings) return false;
    for (auto& m : s.settings->Modules())
        if (m && typeid(*m) == type) return true;
    return false;
}

void Initializer::Awake() {
    // A second start-up object (after a return to the bootstrap scene) leaves the services alone.
    if (s.initialized) return;
    primary_ = true;
    s.initialized = true;
    s.settings = initSettings_;
    s.object = &gameObject();
    Platform::GameObject::DontDestroyOnLoad(&gameObject());
    // Published before the modules run, because a module's CreateComponent may ask for the
    // start-up object to parent what it builds.
    InitModule::SetStartupObject(&gameObject());
    if (!s.settings) return;
    for (auto& module : s.settings->Modules())
        if (module) module->CreateComponent();
}

void Initializer::Start() {
    Init(true);
}

void Initializer::Init(bool loadGameScene) {
    if (s.startInitialized) return;
    s.startInitialized = true;
    if (loadGameScene)
        GameLoading::LoadGameScene();
    else
        GameLoading::SimpleLoad();
}

void Initializer::OnDestroy() {
    // A second start-up object never became primary, so its destruction leaves the flag set.
    if (primary_) s.initialized = false;
}

void Initializer::Reset() {
    s = State{};
}

}  // namespace Tallowick
