/*
 * Moves a content rectangle behind a viewport by drag, glide and spring. OnBeginDrag records where
 * pointer and content were, OnDrag places the content relative to that start, and Step, run from
 * LateUpdate, measures the velocity during a drag and spends it afterwards. Drag and glide share
 * CalculateOffset, which gives the shift that brings the content back in bounds. It reads the last
 * layout, so both call CanvasSystem::UpdateLayout before measuring.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

// Turns an overshoot into a smaller visible one that keeps its sign and stays below viewSize. An
// overshoot of 100 in a view of 550 gives (1 - 1 / 1.1) * 550 = 50.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// One step of a damped spring towards target. The velocity is read and written back, so the caller
// must keep it between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = (current - change) + (change + temp) * e;
    // A step that would pass the target lands on it and ends with no velocity, so the spring does
    // not swing.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

}  // namespace

void ScrollRect::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : gameObject().GetComponent<RectTransform>();
}

// Tries the content at its laid-out place plus delta, without moving it. The content's place is in
// its parent's units and is compared directly with the viewport's rectangle, so the content should
// be a direct child of the viewport.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    RectTransform* view = View();
    if (!content || !view || movementType == MovementType::Unrestricted) return offset;
    const Rect v = view->rect();
    const Rect c = content->rect();
    const Vector2 lp = content->localPivot();
    auto axis = [&](float vMin, float vSize, float cMin, float cSize, float pivot) {
        float mn = cMin;
        float mx = cMin + cSize;
        // The range is widened to the viewport's size, so only one place fits. With a view of 300,
        // content of 100 and pivot 1, mn drops by 200 and mx stays, which lines up the upper
        // edges.
        if (cSize < vSize) {
            // Short content keeps to its pivot's side of the viewport.
            const float extra = vSize - cSize;
            mn -= extra * pivot;
            mx += extra * (1 - pivot);
        }
        if (mx < vMin + vSize) return (vMin + vSize) - mx;
        if (mn > vMin) return vMin - mn;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(v.x, v.width, lp.x + c.x + delta.x, c.width, content->pivot().x);
    if (vertical) offset.y = axis(v.y, v.height, lp.y + c.y + delta.y, c.height, content->pivot().y);
    return offset;
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view) return 0;
    const Rect v = view->rect();
    const Rect c = content->rect();
    const float cMin = content->localPivot().y + c.y;
    // Content that fits has no scroll range, so it reports one end or the other instead of
    // dividing by zero or less.
    if (c.height <= v.height) return cMin > v.y ? 1.0f : 0.0f;
    return (v.y - cMin) / (c.height - v.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    CanvasSystem::UpdateLayout();
    RectTransform* view = View();
    if (!content || !view) return;
    const Rect v = view->rect();
    const Rect c = content->rect();
    const float cMin = content->localPivot().y + c.y;
    // At n = 1, content of 1000 in a view of 300 starts 700 below the view's lower edge, so the
    // upper edges meet; at 0 the lower edges do.
    const float want = v.y - (c.height - v.height) * Clamp01(n);
    SetContentPosition(content->anchoredPosition() + Vector2{0, want - cMin});
}

// An axis that is switched off keeps its present value. The content must not be null; callers
// check it.
void ScrollRect::SetContentPosition(Vector2 p) {
    const Vector2 now = content->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    content->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* view = View();
    if (!content || !view) return;
    CanvasSystem::UpdateLayout();
    pointerStart_ = view->ScreenToLocal(data.position);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* view = View();
    if (!dragging_ || !content || !view) return;
    CanvasSystem::UpdateLayout();
    const Vector2 local = view->ScreenToLocal(data.position);
    // Measured from the start of the drag rather than added up per event, so the content stays
    // with the pointer after being held at a bound.
    Vector2 position = contentStart_ + (local - pointerStart_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content exactly on the bound, where Clamped leaves it. Elastic then lets part
    // of the overshoot back: 100 too far in a view of 550 ends 50 too far.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view->rect().width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view->rect().height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate(float) {
    Step(Time::unscaledDeltaTime());
}

void ScrollRect::Step(float dt) {
    // A zero dt must stop here, as the drag velocity below is divided by it.
    if (!content || dt <= 0) return;
    CanvasSystem::UpdateLayout();
    const Vector2 offset = CalculateOffset({0, 0});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            const float o = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && o != 0) {
                p = SmoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The rate is the share of velocity left after one second, whatever the frame
                // rate: at 0.135, 1000 units per second fall to 135.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        const Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
        // Blending evens out jumpy pointer movement: at a dt of 0.02 the new reading counts for a
        // fifth. The result is the glide's starting velocity.
        velocity_ = Vector2::LerpUnclamped(velocity_, newVelocity, std::fmin(1.0f, dt * 10));
    }
    // Recorded on idle steps too, so the first step of a drag does not count older movement as
    // velocity.
    prevPosition_ = content->anchoredPosition();
}

}  // namespace Platform
