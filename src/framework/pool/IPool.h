// What every pool offers to the registry and to code that only knows a pool by name.
#pragma once

#include <string>

namespace Platform {
class GameObject;
}

namespace Tallowick {

class IPool {
public:
    virtual ~IPool() = default;

    virtual const std::string& Name() const = 0;
    // Registers the pool with PoolManager; logs why when it cannot.
    virtual void Init() = 0;
    // A free object, activated; nullptr when the pool is capped and busy, or not registered.
    virtual Platform::GameObject* GetPooledObject() = 0;
    virtual void CreatePoolObjects(int count) = 0;
    // Deactivates everything; with resetParent, first moves each object back under its container.
    virtual void ReturnToPoolEverything(bool resetParent = false) = 0;
    // Destroys every object the pool made.
    virtual void Clear() = 0;
};

}  // namespace Tallowick
