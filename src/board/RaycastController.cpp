// Tap routing: the pick spheres first, then the 2D pieces under the finger, then the base hole's circle.
#include "board/RaycastController.h"

#include <algorithm>

#include "board/BaseHoleBehavior.h"
#include "board/HoleBehavior.h"
#include "board/ITapInterceptor.h"
#include "board/ScrewBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace Tallowick {

using namespace Platform;

namespace {

struct Interceptor {
    ITapInterceptor* interceptor;
    TapOrder order;
};

// Shared by all controllers, since the class's static functions work on it. The two vectors
// colliders and pieces are scratch buffers kept between presses to reuse their storage; their
// contents mean nothing once a press has been routed.
struct State {
    bool isActive = false;
    SimpleCallback inputActivated;
    std::vector<Collider2D*> colliders;
    std::vector<IClickableObject*> pieces;
    std::vector<Interceptor> interceptors;  // by order, stable
    RaycastController::MoveHandler moveHandler;
};
State& S() {
    static State s;
    return s;
}

int CompareDepth(const IClickableObject* a, const IClickableObject* b) {
    return static_cast<int>((a->Position().z - b->Position().z) * 100);
}

}  // namespace

void RaycastController::Init() {
    S().isActive = true;
}

// Taking the old entry out first keeps each interceptor in the list at most once. The upper bound
// then puts the new one behind those of equal order, so within one order the earliest added is
// asked first.
void RaycastController::AddInterceptor(ITapInterceptor& interceptor, TapOrder order) {
    RemoveInterceptor(interceptor);
    auto& list = S().interceptors;
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](TapOrder o, const Interceptor& e) { return o < e.order; });
    list.insert(at, {&interceptor, order});
}

void RaycastController::RemoveInterceptor(ITapInterceptor& interceptor) {
    std::erase_if(S().interceptors, [&](const Interceptor& e) { return e.interceptor == &interceptor; });
}

void RaycastController::SetMoveHandler(MoveHandler handler) {
    S().moveHandler = std::move(handler);
}

bool RaycastController::IsPressBlocked() {
    for (const Interceptor& e : S().interceptors)
        if (e.interceptor->BlocksPress()) return true;
    return false;
}

// An interceptor registered as LevelFlow is skipped even if it blocks presses, so this can be
// false while IsPressBlocked is true.
bool RaycastController::IsRaycastBlockedByUI() const {
    for (const Interceptor& e : S().interceptors)
        if (e.order != TapOrder::LevelFlow && e.interceptor->BlocksPress()) return true;
    return false;
}

// Unlike Init, this also tells the listeners, and it does so even when input was already active.
void RaycastController::Enable() {
    S().isActive = true;
    S().inputActivated.Invoke();
}

void RaycastController::Disable() {
    S().isActive = false;
}

bool RaycastController::IsActive() {
    return S().isActive;
}

SimpleCallback& RaycastController::OnInputActivated() {
    return S().inputActivated;
}

// Input is left inactive, so presses do nothing until Init or Enable runs again.
void RaycastController::Reset() {
    S().isActive = false;
    S().inputActivated.Clear();
    S().colliders.clear();
    S().pieces.clear();
    S().interceptors.clear();
    S().moveHandler = nullptr;
}

void RaycastController::ProcessRaycastColliders2D(const std::vector<Collider2D*>& colliders,
                                                  std::vector<IClickableObject*>& out) {
    out.clear();
    for (Collider2D* c : colliders)
        if (auto* piece = c->gameObject().GetComponent<IClickableObject>()) out.push_back(piece);
    // Insertion sort: stable, no allocation, and well-behaved with the coarse comparison (two pieces
    // 0.006 apart are equal, as are a plank and its holes).
    for (std::size_t i = 1; i < out.size(); ++i) {
        // The piece moves forward only past those it is strictly in front of; stopping at an equal
        // one is what keeps the given order among ties.
        IClickableObject* v = out[i];
        std::size_t j = i;
        while (j > 0 && CompareDepth(v, out[j - 1]) < 0) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = v;
    }
}

// Overwrites the shared collider buffer, so a caller must be done with its contents. The output
// may be the shared piece buffer, as in RoutePress, because it is cleared before it is filled.
void RaycastController::HasOverlapCircle2D(Vector2 point, float radius, uint32_t mask,
                                           std::vector<IClickableObject*>& out) {
    auto& colliders = S().colliders;
    Physics2D::OverlapCircleAll(point, radius, mask, colliders);
    ProcessRaycastColliders2D(colliders, out);
}

// The first interceptor to take the tap ends it; the piece hears of the click only when all of
// them decline.
void RaycastController::ApplyPUOrClick(IClickableObject* clickableObject, Vector3 clickPosition) {
    if (!clickableObject) return;
    // A copy: an interceptor may add or remove interceptors while it handles the tap.
    const std::vector<Interceptor> interceptors = S().interceptors;
    for (const Interceptor& e : interceptors)
        if (e.interceptor->TakeTap(*clickableObject, clickPosition)) return;
    clickableObject->OnObjectClicked(clickPosition);
}

void RaycastController::Update(float /*dt*/) {
    // A press that a button on the page took is not also a tap on the board beneath it.
    if (!S().isActive || !Input::GetPointerDown() || IsPressBlocked() || EventSystem::pressConsumedThisFrame())
        return;
    RoutePress(Input::pointerDownPosition());
}

void RaycastController::RoutePress(Vector2 screenPosition) {
    Camera* camera = camera_ ? camera_ : Camera::main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(screenPosition);

    RaycastHit hit;
    // A 3D hit settles the press. Even when the object hit has no clickable piece, the search does
    // not go on to the 2D pieces behind it.
    if (Physics3D::Raycast(ray, hit)) {
        auto* piece = hit.collider->gameObject().GetComponent<IClickableObject>();
        if (piece) ApplyPUOrClick(piece, hit.point);
        return;
    }

    auto& colliders = S().colliders;
    auto& pieces = S().pieces;
    Physics2D::OverlapPointAll({ray.origin.x, ray.origin.y}, Physics2D::DEFAULT_RAYCAST_LAYERS, colliders);
    ProcessRaycastColliders2D(colliders, pieces);
    if (pieces.empty()) return;
    if (pieces.size() == 1) {
        ApplyPUOrClick(pieces.front(), ray.origin);
        return;
    }
    // The pieces run front to back, so a base hole counts here only with exactly one piece behind
    // it: with three pieces it must be at index 1. Anything else in that place makes the press a
    // plain tap on the front piece. At least two pieces remain here, so the index is valid.
    auto* baseHole = dynamic_cast<BaseHoleBehavior*>(pieces[pieces.size() - 2]);
    if (!baseHole) {
        ApplyPUOrClick(pieces.front(), ray.origin);
        return;
    }
    const Vector3 at = baseHole->Position();
    // Widening the point to the hole's whole circle also finds pieces that cover only part of the
    // hole and not the tapped point. This refills the very list the base hole came from, so the
    // hole's position is read beforehand.
    HasOverlapCircle2D({at.x, at.y}, baseHole->PhysicsRadius(), Physics2D::DEFAULT_RAYCAST_LAYERS, pieces);
    if (pieces.empty()) return;
    if (ScrewBehavior::SelectedScrew()) {
        // Whatever lies foremost over the circle must itself be a hole. If it is another piece,
        // such as a screw, the way is blocked: the press is dropped and the selection stays.
        if (!dynamic_cast<HoleBehavior*>(pieces.front())) return;
        const std::vector<Interceptor> interceptors = S().interceptors;
        for (const Interceptor& e : interceptors)
            if (e.interceptor->TakeMove(pieces)) return;
        if (S().moveHandler) S().moveHandler(pieces);
        return;
    }
    ApplyPUOrClick(pieces.front(), ray.origin);
}

}  // namespace Tallowick
