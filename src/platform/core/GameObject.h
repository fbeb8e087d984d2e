// A scene object: a name, an active flag, a transform, components and child objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Platform {

class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Makes an object in the active scene, or under a parent.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Queued; carried out at the end of the frame. Handles report it from then on.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Takes the object out of its scene's unloading (objects that outlive a scene change).
    static void DontDestroyOnLoad(GameObject* object);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy() was called and the end of the frame has not come yet.
    bool isDestroying() const { return destroying_; }
    // Physics layer, 0 to 31; the object's colliders are on it.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (auto& child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    // Depth-first search by name below this object.
    GameObject* FindChild(std::string_view name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Puts a detached object (made by a template) into the scene, under a parent or at the top.
    static GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene);

private:
    friend class Transform;
    friend class Scene;
    friend class App;
    friend class Component;
    friend class SceneManager;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActive();  // recompute activeInHierarchy and run the callbacks that follow
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> Detach();  // out of parent or scene
    void RunDestroyCallbacks();
    // Deactivates the tree, runs OnDestroy and deletes it.
    void DestroyNow();

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until placed in a scene
    bool destroying_ = false;
    bool dead_ = false;  // being torn down: never active again
    int layer_ = 0;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace Platform
