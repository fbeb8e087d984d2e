/*
 * Stores a canvas's sorting and render settings and ties its lifetime to CanvasSystem. Enabling
 * registers it, disabling or destroying unregisters it, and the setters for mode and sorting mark
 * the layout dirty.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {
uint64_t nextSequence = 0;
}

void Canvas::SetRenderMode(RenderMode m) {
    renderMode_ = m;
    RectTransform::MarkLayoutDirty();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    RectTransform::MarkLayoutDirty();
}

void Canvas::SetOverrideSorting(bool on) {
    overrideSorting_ = on;
    RectTransform::MarkLayoutDirty();
}

// Written by the layout pass itself with the factor it worked out, so it does not mark the layout
// dirty.
void Canvas::SetScaleFactor(float f) {
    scaleFactor_ = f;
}

// A canvas component on an ancestor counts even when it is disabled.
bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    // Enabling again takes a new, higher number, which moves the canvas above others of equal
    // sorting order.
    sequence_ = ++nextSequence;
    CanvasSystem::Register(this);
    RectTransform::MarkLayoutDirty();
}

void Canvas::OnDisable() {
    CanvasSystem::Unregister(this);
    RectTransform::MarkLayoutDirty();
}

void Canvas::OnDestroy() {
    CanvasSystem::Unregister(this);
}

}  // namespace Platform
