// The start-up object: creates the framework services once per process and starts the loader.
#pragma once

#include <memory>
#include <typeindex>

#include "platform/core/Component.h"
#include "startup/ProjectInitSettings.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Tallowick {

class Initializer : public Platform::Component {
public:
    explicit Initializer(std::shared_ptr<ProjectInitSettings> settings)
        : initSettings_(std::move(settings)) {}

    static Platform::GameObject* InitializerObject() { return s.object.Get(); }
    static Platform::Transform* InitializerTransform();
    static ProjectInitSettings* InitSettings() { return s.settings.get(); }
    static bool IsInititalized() { return s.initialized; }
    static bool IsStartInitialized() { return s.startInitialized; }

    // True when the module list holds a module of exactly that class.
    template <class T>
    static bool IsModuleInitialized() {
        return IsModuleInitialized(typeid(T));
    }
    static bool IsModuleInitialized(const std::type_info& type);

    // With loadGameScene false the loader only runs its tasks (no scene change).
    static void Init(bool loadGameScene);

    static void Reset();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct State {
        Platform::Handle<Platform::GameObject> object;
        std::shared_ptr<ProjectInitSettings> settings;
        bool initialized = false;
        bool startInitialized = false;
    };
    static State s;

    std::shared_ptr<ProjectInitSettings> initSettings_;
    bool primary_ = false;
};

}  // namespace Tallowick
