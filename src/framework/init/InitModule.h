// A start-up module: one framework service that the Initializer creates once per process, in list order.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/content/Content.h"
#include "platform/core/GameObject.h"

namespace Tallowick {

class InitModule {
public:
    virtual ~InitModule() = default;
    virtual std::string ModuleName() const = 0;
    // Creates or initialises the service.
    virtual void CreateComponent() = 0;

    // The start-up object, which hosts services that need a scene object; set by the Initializer.
    static Platform::GameObject* StartupObject() { return startupObject_.Get(); }
    static void SetStartupObject(Platform::GameObject* object) { startupObject_ = object; }

private:
    static inline Platform::Handle<Platform::GameObject> startupObject_{};
};

// Editor-facing registration data of a module class; nothing at run time reads it.
struct RegisterModuleAttribute {
    const char* Path;
    bool Core;
    int Order;
};

// Makes modules from their content entries ({"type": "SaveInitModule", ...settings}).
class InitModuleRegistry {
public:
    using Factory = std::function<std::unique_ptr<InitModule>(const JsonNode& settings)>;

    static void Register(const std::string& typeName, RegisterModuleAttribute attribute, Factory factory);
    // Throws ContentError for an unknown type or bad settings.
    static std::unique_ptr<InitModule> Create(const JsonNode& entry);
    static const RegisterModuleAttribute* Attribute(const std::string& typeName);

private:
    struct Entry {
        RegisterModuleAttribute attribute;
        Factory factory;
    };
    static std::map<std::string, Entry>& Entries();
};

}  // namespace Tallowick
