// A pool that hands out one component of type T of each object made from its template.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "framework/pool/PoolBase.h"
#include "framework/utils/TypeName.h"
#include "platform/util/Log.h"

namespace Tallowick {

// Works like Pool, but lists a handle to the component T and checks at registration that the
// template provides one. An entry is free when the component's object is inactive, so callers give
// it back by deactivating that object, not the component.
template <class T>
class PoolGeneric : public PoolBase {
    static_assert(std::is_base_of_v<Platform::Component, T>, "pools hand out components");

public:
    // These register the pool at once; the name defaults to the template's.
    explicit PoolGeneric(Platform::Template objectTemplate)
        : PoolGeneric(std::move(objectTemplate), std::string(), nullptr) {}
    PoolGeneric(Platform::Template objectTemplate, Platform::Transform* container)
        : PoolGeneric(std::move(objectTemplate), std::string(), container) {}
    PoolGeneric(Platform::Template objectTemplate, std::string name)
        : PoolGeneric(std::move(objectTemplate), std::move(name), nullptr) {}
    // The base is built first, so NameOr reads the template's name before template_ takes the
    // template over.
    PoolGeneric(Platform::Template objectTemplate, std::string name, Platform::Transform* container)
        : PoolBase(NameOr(std::move(name), objectTemplate), container, false, 10),
          template_(std::move(objectTemplate)) {
        Init();
    }
    // A configured pool; it registers on Init() or its first use.
    explicit PoolGeneric(PoolSettings settings)
        : PoolBase(NameOr(std::move(settings.name), settings.objectTemplate), settings.objectsContainer,
                   settings.capSize, settings.maxSize),
          template_(std::move(settings.objectTemplate)) {}

    const Platform::Template& Template() const { return template_; }
    const std::vector<Platform::Handle<T>>& PooledObjects() const { return pooledObjects_; }

    void Init() override {
        if (IsInited() || !CheckName()) return;
        if (!template_) {
            LogNoTemplate();
            return;
        }
        // A template is a builder, so the only way to see its components is to build one throwaway copy.
        auto probe = template_.Build();
        // The copy never enters a scene and is destroyed when Init returns. The builder therefore
        // runs once more than the number of objects the pool makes.
        if (!probe || !probe->template GetComponent<T>()) {
            LogMissingComponent();
            return;
        }
        CompleteRegistration();
    }

    // Takes through GetPooledComponent, so both calls share one list and one cap.
    Platform::GameObject* GetPooledObject() override { return ObjectOf(GetPooledComponent()); }

    T* GetPooledComponent() {
        Init();
        if (!IsInited()) return nullptr;
        const ScanResult scan = FindFree(pooledObjects_);
        if (scan.freeIndex >= 0) {
            T* c = pooledObjects_[static_cast<std::size_t>(scan.freeIndex)].Get();
            c->gameObject().SetActive(true);
            return c;
        }
        // Reached only when nothing is free, so the count covers the whole list. Entries destroyed
        // from outside do not count, which leaves room for replacements under the cap.
        if (AtCap(scan.liveCount)) return nullptr;
        return AddObjectToPool(true);
    }

    // The component is looked up before anything is listed, so an object without T is dropped and
    // leaves no entry behind.
    T* AddObjectToPool(bool state) {
        Init();
        if (!IsInited()) return nullptr;
        auto object = Build(template_, pooledObjects_.size(), state);
        if (!object) return nullptr;
        T* component = object->template GetComponent<T>();
        if (!component) {
            // The builder stopped adding T after registration.
            Platform::Log::Error("[Pool]: An object made by pool '{}' has no component '{}'.", Name(),
                                 TypeName<T>());
            return nullptr;
        }
        // Listed before Place, so code that runs as the object enters the scene can already take
        // from this pool. The component pointer stays valid because only ownership of the object
        // moves.
        pooledObjects_.emplace_back(component);
        Place(std::move(object));
        return component;
    }

    void CreatePoolObjects(int count) override {
        Init();
        if (!IsInited()) return;
        // Counts live objects, busy ones included: with 4 live and a count of 6, it adds 2
        // inactive ones. It stops at the first object that cannot be made.
        for (auto live = LiveCount(pooledObjects_); live < static_cast<std::size_t>(count < 0 ? 0 : count);
             ++live)
            if (!AddObjectToPool(false)) return;
    }

    void ReturnToPoolEverything(bool resetParent = false) override {
        Init();
        if (!IsInited()) return;
        ReturnAll(pooledObjects_, resetParent);
    }

    // Needs no Init, since an unregistered pool has an empty list. The pool stays registered, and
    // the next object is numbered from 0 again.
    void Clear() override { DestroyAll(pooledObjects_); }

private:
    static std::string NameOr(std::string name, const Platform::Template& t) {
        return name.empty() ? t.name() : name;
    }
    void LogMissingComponent() const {
        LogInitFailure(fmt::format("Component '{}' is not attached to the template of pool '{}'.",
                                   TypeName<T>(), Name()));
    }

    Platform::Template template_;
    std::vector<Platform::Handle<T>> pooledObjects_;
};

}  // namespace Tallowick
