/*
 * Keeps the object tree: a placed object is owned by its parent's children_ or its scene's roots_,
 * and parent_ and scene_ point back. Adopt puts a detached object in and Detach takes one out;
 * placing an object and SetActive both end in RefreshActive, which spreads the active state
 * downwards and sets off the component callbacks. Destroy merely queues with the App, and
 * DestroyNow does the teardown.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/loop/App.h"
#include "platform/util/Log.h"

namespace Platform {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children go before their parent, components before the object, as in any teardown.
    children_.clear();
    // The last component attached goes first.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        it->reset();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    Scene* scene = parent ? parent->gameObject().scene() : App::Current()->scenes().activeScene();
    return Adopt(std::move(owned), parent, scene);
}

GameObject* GameObject::Adopt(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene) {
    GameObject* raw = object.get();
    raw->transform_.MarkChanged();
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->parent_ = &p;
        p.children_.push_back(std::move(object));
        raw->SetSceneRecursive(p.scene_);
    } else {
        assert(scene && "no scene to place the object in");
        scene->roots_.push_back(std::move(object));
        raw->SetSceneRecursive(scene);
    }
    // Comes last because it can run Awake and OnEnable, which must find parent and scene already
    // set.
    raw->RefreshActive();
    return raw;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    object->destroying_ = true;
    App::Current()->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    App::Current()->QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        Log::Warning("DontDestroyOnLoad only works for top-level objects.");
        return;
    }
    Scene& persistent = App::Current()->scenes().persistentScene();
    if (object->scene_ == &persistent) return;
    // Must happen before the scene changes, since Detach finds the owning root list through
    // scene_.
    auto owned = object->Detach();
    persistent.roots_.push_back(std::move(owned));
    object->SetSceneRecursive(&persistent);
    object->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject '{}': layer {} is outside 0..31; it stays on layer {}.", name_, layer, layer_);
        return;
    }
    layer_ = layer;
    Transform::NoteChange();  // colliders follow their object's layer at the next physics sync
}

void GameObject::RefreshActive() {
    // A top-level object has no parent to ask, so being in a scene counts as an active parent.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    bool now = activeSelf_ && parentActive && !dead_;
    if (now == activeInHierarchy_) return;
    // Stored before the loops, so that callbacks read the new state and a nested call that flips
    // it back ends them. The loops use indices because a callback may add components or children
    // and so reallocate the vectors.
    activeInHierarchy_ = now;
    // Callbacks may change activation again; stop as soon as the state we are spreading is stale.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        if (now)
            components_[i]->Activate();
        else
            components_[i]->Deactivate();
    }
    for (std::size_t i = 0; i < children_.size() && activeInHierarchy_ == now; ++i)
        children_[i]->RefreshActive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->SetSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::Detach() {
    // With neither parent nor scene, the object's own children_ stands in as a marker for "no
    // holder".
    auto& siblings = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    if (&siblings == &children_) return nullptr;  // not held by anyone we know
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
    assert(it != siblings.end());
    // Ownership is taken out first, so the erase drops an empty pointer and not the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    transform_.MarkChanged();
    return owned;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before Activate, whose callbacks reach the object through owner_. In the component's
    // constructor it is still null.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) raw->Activate();
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over the second child itself.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (auto* found = c->FindChild(name)) return found;
    }
    return nullptr;
}

void GameObject::RunDestroyCallbacks() {
    for (auto& c : components_) {
        // OnDestroy is paired with Awake: a component that never awoke is marked destroyed without
        // the callback.
        if (c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->StopAllRoutines();
            c->OnDestroy();
        }
        c->destroyed_ = true;
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RunDestroyCallbacks();
}

}  // namespace Platform

namespace Platform {

// dead_ forces the object inactive whatever activeSelf_ says, so running components get OnDisable
// before OnDestroy. The tree is deleted only after it has left its holder's list.
void GameObject::DestroyNow() {
    dead_ = true;
    RefreshActive();
    RunDestroyCallbacks();
    std::unique_ptr<GameObject> owned = Detach();
    owned.reset();
}

}  // namespace Platform
