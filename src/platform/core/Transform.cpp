/*
 * Places objects in the scene tree and works out their world poses. The tree itself belongs to the
 * owning GameObjects and scenes, so the methods here read and reorder those lists instead of
 * keeping their own. World values are not cached: each getter climbs the parent chain, and each
 * world setter converts into the parent's space, stores a local value and calls MarkChanged.
 * SetParent builds on this by reading the world pose under the old parent, moving the object and
 * then writing the pose back.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/loop/App.h"
#include "platform/util/Log.h"

namespace Platform {

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    // Climbs from the new parent to its root. Meeting this transform on the way would mean a
    // cycle, and the recursive walks up the chain would never end.
    for (Transform* t = newParent; t; t = t->parent()) {
        if (t == this) {
            Log::Error("Transform: cannot make an object a child of itself or of its own child.");
            return;
        }
    }
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    auto& components = owner_->components_;
    if (worldPositionStays)
        for (std::size_t i = 0; i < components.size(); ++i)
            components[i]->OnBeforeParentChange(newParent);

    // Under a parent the object joins that parent's scene. At the top it keeps its own, or takes
    // the active scene if it has none.
    Scene* scene = newParent ? newParent->owner_->scene_ : owner_->scene_;
    if (!scene && !newParent && App::Current()) scene = App::Current()->scenes().activeScene();
    std::unique_ptr<GameObject> owned = owner_->Detach();
    if (!owned) {
        Log::Error("Transform: an object owned outside any scene cannot be reparented.");
        return;
    }
    GameObject::Adopt(std::move(owned), newParent, scene);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
        // A zero parent scale cannot be divided out, so that axis takes the world scale as it is.
        // World scale 6 under parent scale 2 gives local scale 3.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        MarkChanged();
        for (std::size_t i = 0; i < components.size(); ++i)
            components[i]->OnAfterParentChange();
    }
}

// The list that owns the object: its parent's children, else its scene's roots, else null. The
// cast lets SetSiblingIndex reorder that list in place.
static std::vector<std::unique_ptr<GameObject>>* Siblings(GameObject* o) {
    if (o->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o->parent()->children());
    if (o->scene()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o->scene()->roots());
    return nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[index]->transform_;
}

int Transform::GetSiblingIndex() const {
    auto* list = Siblings(owner_);
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = Siblings(owner_);
    if (!list || list->empty()) return;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    // The pointer is moved out first, so the erase removes an empty slot and not the object. The
    // target is the final index: in A B C D, moving 0 to 2 gives B C A D.
    auto owned = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(owned));
    MarkChanged();  // the draw order of UI siblings follows the tree
}

void Transform::SetAsLastSibling() {
    // SetSiblingIndex clamps this large index to the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale comes first, then rotation, then the offset. Unrotated, with scale 2 and position 10,
    // a local 3 becomes 16 in the parent's space.
    Vector3 v = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    Transform* par = parent();
    return par ? par->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    Transform* par = parent();
    // Undoes TransformPoint in reverse order, outermost parent first. An axis with zero scale has
    // no inverse and yields 0.
    Vector3 v = par ? par->InverseTransformPoint(w) : w;
    Vector3 r = localRotation_.Inverse() * (v - localPosition_);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

Vector3 Transform::position() const {
    Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
    MarkChanged();
}

Quaternion Transform::rotation() const {
    Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    Transform* par = parent();
    // Normalizing keeps rounding errors in the product from changing the quaternion's length.
    localRotation_ = par ? (par->rotation().Inverse() * q).Normalized() : q;
    MarkChanged();
}

Vector3 Transform::lossyScale() const {
    Transform* par = parent();
    return par ? Vector3::Scale(par->lossyScale(), localScale_) : localScale_;
}

}  // namespace Platform
