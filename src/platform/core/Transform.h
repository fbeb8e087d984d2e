// Position, rotation and scale of a scene object relative to its parent.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace Platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    // Moves the object under another parent (nullptr: the top of its scene).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        MarkChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

    // Grows with every change of any pose or of the tree; lets the physics world skip an unneeded sync.
    static uint64_t changeStamp() { return changeStamp_; }
    static void NoteChange() { ++changeStamp_; }

    // A watched transform also moves the watched stamp when its pose or its place in the tree changes, so
    // that a system caring about a few objects (the UI layout) is not woken by every moving body.
    bool watched() const { return watched_; }
    void SetWatched(bool on) { watched_ = on; }
    static uint64_t watchedChangeStamp() { return watchedChangeStamp_; }
    // A change of this transform's pose or of its place in the tree.
    void MarkChanged() {
        changedAt_ = ++changeStamp_;
        if (watched_) ++watchedChangeStamp_;
    }
    // The change stamp of this transform's last change (0: none since it was made).
    uint64_t changedAt() const { return changedAt_; }

private:
    static inline uint64_t changeStamp_ = 0;
    static inline uint64_t watchedChangeStamp_ = 0;
    bool watched_ = false;
    uint64_t changedAt_ = 0;
    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace Platform
