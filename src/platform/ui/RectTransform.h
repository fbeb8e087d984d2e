// The UI rectangle beside a Transform: anchors, pivot, anchored position and size, laid out in canvas units
// relative to the parent's rectangle. Scale and rotation are the Transform's, so transform tweens work on UI.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/device/Screen.h"
#include "platform/physics/Affine2D.h"

namespace Platform {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return {anchoredPosition_.x, anchoredPosition_.y}; }
    Vector3 anchoredPosition3D() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
    void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
    void SetAnchors(Vector2 min, Vector2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    void SetPivot(Vector2 v) { Set(pivot_, v); }
    void SetAnchoredPosition(Vector2 v) { Set(anchoredPosition_, Vector3{v.x, v.y, anchoredPosition_.z}); }
    void SetAnchoredPosition3D(Vector3 v) { Set(anchoredPosition_, v); }
    void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }
    // A new object under parent holding only this rectangle, placed in one call.
    static RectTransform* Create(GameObject* parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                                 Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f});
    // The same, anchored and pivoted at the parent's centre: how most page pieces are placed.
    static RectTransform* Centred(GameObject& parent, std::string name, Vector2 anchoredPosition,
                                  Vector2 sizeDelta);
    // Anchors 0,0 to 1,1, no offsets: covers the parent.
    void Stretch();
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Extra visual scale about the pivot for press feedback; kept apart from the Transform's scale so that
    // a press and a scale tween on the same element do not fight.
    float pressScale() const { return pressScale_; }
    void SetPressScale(float s) { Set(pressScale_, s); }

    // Results of the last layout. The rectangle is in the element's own units, relative to its pivot.
    Rect rect() const { return rect_; }
    Vector2 size() const { return {rect_.width, rect_.height}; }
    // From the element's own units to screen pixels (origin bottom-left, y up).
    const Affine2D& localToScreen() const { return toScreen_; }
    Vector2 LocalToScreen(Vector2 p) const { return toScreen_.Apply(p); }
    Vector2 ScreenToLocal(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Axis-aligned screen bounds of the rectangle.
    Rect ScreenBounds() const;
    // Moves the element (by its anchored position) so that its pivot lands on the given screen point.
    void MovePivotToScreen(Vector2 screen);
    // Pixels per own unit, ignoring rotation (the larger axis).
    float pixelScale() const;
    // The root canvas's pixels per canvas unit at the last layout.
    float canvasScale() const { return canvasScale_; }
    // The canvas groups above allow interaction (controls check it).
    bool interactableInTree() const { return interactableInTree_; }
    // Where the pivot lies in the parent's rectangle units (scroll views read it).
    Vector2 localPivot() const { return localPivot_; }
    Canvas* canvas() const;
    RectTransform* parentRect() const;

    // Grows with every UI change that can alter a layout; the canvas system lays out again when it moves.
    static uint64_t layoutStamp() { return layoutStamp_; }
    static void MarkLayoutDirty() { ++layoutStamp_; }

protected:
    void Awake() override;
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
    // Moved onto another canvas with its world pose kept: it keeps its screen rectangle and own scale.
    void OnBeforeParentChange(Transform* newParent) override;
    void OnAfterParentChange() override;

private:
    friend class CanvasSystem;
    friend struct CanvasLayout;
    template <class T>
    void Set(T& field, T v) {
        if (!(field == v)) {
            field = v;
            MarkLayoutDirty();
        }
    }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector3 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    float pressScale_ = 1;

    Rect rect_{};
    Vector2 localPivot_{};  // where the pivot lies in the parent's own units
    Affine2D toScreen_{};
    float canvasScale_ = 1;
    bool interactableInTree_ = true;
    uint64_t layoutPass_ = 0;  // the layout pass that last placed it

    struct ScreenPlace {
        Vector2 pivot;      // screen point of the pivot
        Vector2 size;       // rectangle size in screen pixels, before its own scale
        Vector3 scale;      // own scale and rotation, which the world pose would otherwise rewrite
        Quaternion rotation;
    };
    bool keepPlace_ = false;
    ScreenPlace place_{};
    static inline uint64_t layoutStamp_ = 1;
};

}  // namespace Platform
