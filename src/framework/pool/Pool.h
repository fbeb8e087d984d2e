// A pool of plain scene objects made from one template. An object is free exactly when it is inactive.
#pragma once

#include <string>
#include <vector>

#include "framework/pool/PoolBase.h"

namespace Tallowick {

class Pool : public PoolBase {
public:
    // These register the pool at once; the name defaults to the template's.
    explicit Pool(Platform::Template objectTemplate);
    Pool(Platform::Template objectTemplate, Platform::Transform* container);
    Pool(Platform::Template objectTemplate, std::string name);
    Pool(Platform::Template objectTemplate, std::string name, Platform::Transform* container);
    // A configured pool (scene or content); it registers on Init() or its first use.
    explicit Pool(PoolSettings settings);

    const Platform::Template& Template() const { return template_; }
    // Every object made, in creation order; entries of objects destroyed from outside stay.
    const std::vector<Platform::Handle<Platform::GameObject>>& PooledObjects() const {
        return pooledObjects_;
    }

    void Init() override;
    Platform::GameObject* GetPooledObject() override;
    template <class T>
    T* GetPooledComponent() {
        Platform::GameObject* o = GetPooledObject();
        return o ? o->GetComponent<T>() : nullptr;
    }
    // One more object, active or not; nullptr when the pool is not registered.
    Platform::GameObject* AddObjectToPool(bool state);
    void CreatePoolObjects(int count) override;
    void ReturnToPoolEverything(bool resetParent = false) override;
    void Clear() override;

private:
    Platform::Template template_;
    std::vector<Platform::Handle<Platform::GameObject>> pooledObjects_;
};

}  // namespace Tallowick
