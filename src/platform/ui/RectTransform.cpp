/*
 * Builds UI rectangles, edits their layout values and converts points between screen pixels and
 * element units. The setters change only the inputs and mark the layout dirty, while the
 * conversions read the matrix and rectangle left by the last layout, so code that needs current
 * geometry calls CanvasSystem::UpdateLayout first. A move to another canvas runs in two halves:
 * OnBeforeParentChange stores the place on screen and OnAfterParentChange turns it back into a
 * size delta and an anchored position.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"

namespace Platform {

RectTransform* RectTransform::Centred(GameObject& parent, std::string name, Vector2 anchoredPosition,
                                      Vector2 sizeDelta) {
    return Create(&parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, anchoredPosition, sizeDelta);
}

RectTransform* RectTransform::Create(GameObject* parent, std::string name, Vector2 anchorMin,
                                     Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                                     Vector2 pivot) {
    GameObject* o = GameObject::Create(std::move(name), parent ? &parent->transform() : nullptr);
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetAnchoredPosition(anchoredPosition);
    r->SetSizeDelta(sizeDelta);
    return r;
}

void RectTransform::Awake() {
    // Scale, rotation and the tree of UI objects shape the layout; moving bodies elsewhere do not.
    transform().SetWatched(true);
    MarkLayoutDirty();
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// The anchors already give the element parentSize * span, so the size delta holds only the rest.
// With a parent 400 wide, anchors at 0.25 and 0.75 and a wanted size of 300, sd.x becomes 300 -
// 200 = 100. Without a parent rectangle the whole size goes into the delta.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    RectTransform* parent = parentRect();
    const float parentSize = parent ? (a == 0 ? parent->rect_.width : parent->rect_.height) : 0;
    Vector2 sd = sizeDelta_;
    const float span = a == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    (a == 0 ? sd.x : sd.y) = size - parentSize * span;
    SetSizeDelta(sd);
}

// A matrix squashed flat has no inverse; it gets the all-zero matrix, which sends every point to
// 0,0, instead of a division by zero.
static Affine2D Inverse(const Affine2D& m) {
    const float det = m.Determinant();
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float inv = 1.0f / det;
    Affine2D r{m.d * inv, -m.b * inv, -m.c * inv, m.a * inv, 0, 0};
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    return r;
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    return Inverse(toScreen_).Apply(screen);
}

// The determinant test keeps an element scaled to nothing from taking hits: its inverse sends
// every screen point to 0,0, which lies inside whenever the pivot is within the rectangle. Points
// on the edges count as inside.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    if (std::fabs(toScreen_.Determinant()) < 1e-12f) return false;
    const Vector2 p = ScreenToLocal(screen);
    return p.x >= rect_.x && p.x <= rect_.x + rect_.width && p.y >= rect_.y && p.y <= rect_.y + rect_.height;
}

Rect RectTransform::ScreenBounds() const {
    const Vector2 c[4] = {LocalToScreen({rect_.x, rect_.y}), LocalToScreen({rect_.x + rect_.width, rect_.y}),
                          LocalToScreen({rect_.x, rect_.y + rect_.height}),
                          LocalToScreen({rect_.x + rect_.width, rect_.y + rect_.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::MovePivotToScreen(Vector2 screen) {
    RectTransform* parent = parentRect();
    if (!parent) return;
    // The pivot's place in the parent's units, then the anchored position moves by the difference.
    const Vector2 target = parent->ScreenToLocal(screen);
    const Vector2 delta = target - localPivot_;
    SetAnchoredPosition(anchoredPosition() + delta);
    // Updated by hand so that a second call before the next layout measures from the new place and
    // does not add the same difference twice.
    localPivot_ = target;
}

static Canvas* NearestCanvas(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

// Screen pixels per unit along each of the rectangle's own axes.
static Vector2 AxisScales(const Affine2D& m) {
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

void RectTransform::OnBeforeParentChange(Transform* newParent) {
    keepPlace_ = false;
    RectTransform* parent = parentRect();
    Canvas* from = parent ? NearestCanvas(&parent->gameObject()) : nullptr;
    Canvas* to = newParent ? NearestCanvas(&newParent->gameObject()) : nullptr;
    // Moves within one canvas keep their layout values, as pools and layout groups expect.
    if (!from || !to || from == to) return;
    // Brings the matrices and the pass number up to date, since both are read just below.
    CanvasSystem::UpdateLayout();
    if (layoutPass_ != CanvasSystem::layoutSerial()) return;  // not on screen: no place to keep
    const Vector2 ps = AxisScales(parent->toScreen_);
    const Transform& t = transform();
    // The size is kept in pixels by the parent's scale: 100 units under a parent at 2 pixels per
    // unit are stored as 200.
    place_ = {LocalToScreen({0, 0}), {rect_.width * ps.x, rect_.height * ps.y}, t.localScale(), t.localRotation()};
    keepPlace_ = true;
}

void RectTransform::OnAfterParentChange() {
    if (!keepPlace_) return;
    keepPlace_ = false;
    Transform& t = transform();
    // Scale and rotation go back before the layout, so that the pass below already works with
    // them.
    t.SetLocalScale(place_.scale);
    t.SetLocalRotation(place_.rotation);
    CanvasSystem::UpdateLayout();
    RectTransform* parent = parentRect();
    if (!parent || layoutPass_ != CanvasSystem::layoutSerial()) return;  // the new canvas is not shown
    const Vector2 ps = AxisScales(parent->toScreen_);
    if (ps.x <= 0 || ps.y <= 0) return;
    // Only the gap between wanted and present size is added, so the share that comes from the
    // anchors stays out of it. With 200 pixels stored, a new parent at 4 pixels per unit and a
    // rectangle now 100 wide, the delta changes by 50 - 100 = -50.
    SetSizeDelta({sizeDelta_.x + place_.size.x / ps.x - rect_.width, sizeDelta_.y + place_.size.y / ps.y - rect_.height});
    MovePivotToScreen(place_.pivot);
}

float RectTransform::pixelScale() const {
    return std::max(std::hypot(toScreen_.a, toScreen_.b), std::hypot(toScreen_.c, toScreen_.d));
}

Canvas* RectTransform::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace Platform
