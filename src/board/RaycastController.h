// Routes a press of the pointer on the board: a tap on a piece, the selected power-up's use, or the
// move of the selected screw to a free base hole.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/utils/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class Collider2D;
class Camera;
}  // namespace Platform

namespace Tallowick {

class IClickableObject;

class RaycastController : public Platform::Component {
public:
    void Init();
    static void Enable();
    static void Disable();
    static bool IsActive();
    static SimpleCallback& OnInputActivated();

    bool IsRaycastBlockedByUI() const { return isPopupOpened_; }
    void ResetControl() {}
    // The camera the rays come from; the main camera when unset.
    void SetCamera(Platform::Camera* camera) { camera_ = camera; }

    // Clickable pieces on the colliders' own objects, front (smaller z) first; pieces less than 0.01
    // apart in z keep the given order. Reuses `out`.
    static void ProcessRaycastColliders2D(const std::vector<Platform::Collider2D*>& colliders,
                                          std::vector<IClickableObject*>& out);
    static void HasOverlapCircle2D(Platform::Vector2 point, float radius, uint32_t mask,
                                   std::vector<IClickableObject*>& out);
    static void ApplyPUOrClick(IClickableObject* clickableObject, Platform::Vector3 clickPosition);

    // One press at a screen position, as the frame update routes it (tests and replays call it too).
    void RoutePress(Platform::Vector2 screenPosition);
    // Forgets the static state (tests).
    static void Reset();

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    bool isPopupOpened_ = false;
    uint64_t popupOpenedToken_ = 0;
    uint64_t popupClosedToken_ = 0;
    Platform::Camera* camera_ = nullptr;
};

}  // namespace Tallowick
