// State and steps shared by the pool kinds: name, container, size limit, registration and object making.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "framework/pool/IPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace Tallowick {

// A pool as configured in a scene or content; no registration happens until Init().
struct PoolSettings {
    Platform::Template objectTemplate;
    std::string name;                                 // empty: the template's name
    Platform::Transform* objectsContainer = nullptr;  // nullptr: the top level of the scene
    bool capSize = false;
    int maxSize = 10;
};

class PoolBase : public IPool {
public:
    ~PoolBase() override;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    const std::string& Name() const override { return name_; }
    bool CapSize() const { return capSize_; }
    int MaxSize() const { return maxSize_; }
    // nullptr when the pool has none, or when it was destroyed.
    Platform::Transform* ObjectsContainer() const;
    bool IsInited() const { return inited_; }

protected:
    PoolBase(std::string name, Platform::Transform* container, bool capSize, int maxSize);

    // The name checks of registration; each failure logs its error.
    bool CheckName() const;
    void LogNoTemplate() const;
    void LogInitFailure(std::string_view reason) const;
    void CompleteRegistration();

    bool AtCap(std::size_t liveCount) const {
        return capSize_ && liveCount >= static_cast<std::size_t>(maxSize_ < 0 ? 0 : maxSize_);
    }
    // A fresh object named after the pool and index, outside any scene; nullptr when the template made none.
    std::unique_ptr<Platform::GameObject> Build(const Platform::Template& from, std::size_t index,
                                                bool active) const;
    // Puts a built object into the scene under the container (or at the top level).
    Platform::GameObject* Place(std::unique_ptr<Platform::GameObject> object);
    // Where ReturnToPoolEverything(true) puts objects back.
    Platform::Transform* ReturnParent() const;
    void ReportDestroyed() const;

    // The object behind a handle, or nullptr when it is gone or about to go at the end of the frame.
    static Platform::GameObject* Live(const Platform::Handle<Platform::GameObject>& h) {
        Platform::GameObject* o = h.Get();
        return o && !o->isDestroying() ? o : nullptr;
    }
    template <class C>
    static C* Live(const Platform::Handle<C>& h) {
        C* c = h.Get();
        return c && !c->gameObject().isDestroying() ? c : nullptr;
    }
    static Platform::GameObject* ObjectOf(Platform::GameObject* o) { return o; }
    template <class C>
    static Platform::GameObject* ObjectOf(C* c) {
        return c ? &c->gameObject() : nullptr;
    }

    struct ScanResult {
        int freeIndex = -1;
        std::size_t liveCount = 0;  // complete only when nothing is free
    };
    // Oldest free entry; reports each destroyed entry on the way. No allocation.
    template <class H>
    ScanResult FindFree(const std::vector<H>& list) const {
        ScanResult result;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Platform::GameObject* o = ObjectOf(Live(list[i]));
            if (!o) {
                ReportDestroyed();
                continue;
            }
            if (!o->activeSelf()) {
                result.freeIndex = static_cast<int>(i);
                return result;
            }
            ++result.liveCount;
        }
        return result;
    }
    template <class H>
    static std::size_t LiveCount(const std::vector<H>& list) {
        std::size_t n = 0;
        for (const auto& h : list)
            n += Live(h) != nullptr;
        return n;
    }
    template <class H>
    void ReturnAll(const std::vector<H>& list, bool resetParent) {
        Platform::Transform* parent = resetParent ? ReturnParent() : nullptr;
        // By index: OnDisable callbacks may take objects from this pool.
        for (std::size_t i = 0; i < list.size(); ++i) {
            Platform::GameObject* o = ObjectOf(Live(list[i]));
            if (!o) continue;
            if (resetParent) o->transform().SetParent(parent);
            o->SetActive(false);
        }
    }
    template <class H>
    static void DestroyAll(std::vector<H>& list) {
        // Objects destroyed from outside are already gone; only ours are left to destroy.
        for (const auto& h : list)
            if (Platform::GameObject* o = ObjectOf(Live(h))) Platform::GameObject::Destroy(o);
        list.clear();
    }

private:
    std::string name_;
    Platform::Handle<Platform::GameObject> container_;
    bool hasContainer_ = false;
    bool capSize_ = false;
    int maxSize_ = 10;
    bool inited_ = false;
    mutable bool containerLossReported_ = false;
};

}  // namespace Tallowick
