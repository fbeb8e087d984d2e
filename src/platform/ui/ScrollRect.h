// A vertical (or horizontal) scroll view: dragging moves the content, which glides on with inertia and
// springs back inside the viewport with elasticity, or is clamped.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // defaults to this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    // How far the content is out of the viewport's bounds (0 when inside), in content units.
    Vector2 CalculateOffset(Vector2 delta) const;
    // 1 at the top, 0 at the bottom.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    // Steps the glide; LateUpdate calls it with the frame's real time.
    void Step(float dt);

protected:
    void Awake() override;
    void LateUpdate(float dt) override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    void SetContentPosition(Vector2 p);
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    Vector2 velocity_{};
    Vector2 prevPosition_{};
    bool dragging_ = false;
};

}  // namespace Platform
