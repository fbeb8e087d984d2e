// Routes a press of the pointer on the board: a tap on a piece, the selected power-up's use, or the
// move of the selected screw to a free base hole.
#pragma once

#include <cstdint>
#include <functional>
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
class ITapInterceptor;
enum class TapOrder : int;

class RaycastController : public Platform::Component {
public:
    void Init();
    static void Enable();
    static void Disable();
    static bool IsActive();
    static SimpleCallback& OnInputActivated();

    // Whether an interceptor keeps presses off the board now (an open popup, input off).
    static bool IsPressBlocked();
    // The same, leaving out the level flow's input gate: an open popup or what stands in front of the board.
    bool IsRaycastBlockedByUI() const;
    void ResetControl() {}

    // Interceptors are asked before the board acts on a press; adding one again only changes its order.
    // An interceptor removes itself before it goes.
    static void AddInterceptor(ITapInterceptor& interceptor, TapOrder order);
    static void RemoveInterceptor(ITapInterceptor& interceptor);
    // Makes the move once no interceptor took it: the pieces over the tapped free hole, front to back.
    using MoveHandler = std::function<void(const std::vector<IClickableObject*>&)>;
    static void SetMoveHandler(MoveHandler handler);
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
    // Forgets the static state, interceptors and move handler included (tests).
    static void Reset();

protected:
    void Update(float dt) override;

private:
    Platform::Camera* camera_ = nullptr;
};

}  // namespace Tallowick
