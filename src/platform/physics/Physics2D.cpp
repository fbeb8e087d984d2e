// Forwards to the current world; with none, queries find nothing and the call is logged once.
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

namespace {

// Looks up the world for each call instead of keeping a pointer, so a world that was replaced is
// picked up. The name passed in appears in the log when there is none.
PhysicsWorld* World(const char* what) {
    return PhysicsInternal::RequireWorld(what) ? PhysicsWorld::Current() : nullptr;
}

}  // namespace

// A zero vector without a world.
Vector2 Physics2D::gravity() {
    PhysicsWorld* w = World("Physics2D.gravity");
    return w ? w->gravity() : Vector2{};
}

void Physics2D::SetGravity(Vector2 g) {
    if (PhysicsWorld* w = World("Physics2D.SetGravity")) w->SetGravity(g);
}

// Of several colliders at the point, the world returns the one with the smallest depth.
Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    PhysicsWorld* w = World("Physics2D.OverlapPoint");
    return w ? w->OverlapPoint(point, layerMask) : nullptr;
}

int Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    // Cleared before the world is looked up, so that old results do not survive when there is no
    // world.
    out.clear();
    PhysicsWorld* w = World("Physics2D.OverlapPointAll");
    return w ? w->OverlapPointAll(point, layerMask, out) : 0;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    PhysicsWorld* w = World("Physics2D.OverlapCircle");
    return w ? w->OverlapCircle(center, radius, layerMask) : nullptr;
}

int Physics2D::OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask,
                                std::vector<Collider2D*>& out) {
    // As in OverlapPointAll, the caller's list is emptied even without a world.
    out.clear();
    PhysicsWorld* w = World("Physics2D.OverlapCircleAll");
    return w ? w->OverlapCircleAll(center, radius, layerMask, out) : 0;
}

// The order of a and b does not matter, and ignoring a collider with itself does nothing.
void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (PhysicsWorld* w = World("Physics2D.IgnoreCollision")) w->IgnoreCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    PhysicsWorld* w = World("Physics2D.GetIgnoreCollision");
    // Without a world nothing counts as ignored.
    return w && w->GetIgnoreCollision(a, b);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World("Physics2D.IgnoreLayerCollision"))
        w->IgnoreLayerCollision(layerA, layerB, ignore);
}

// Also false for a layer outside 0 to 31.
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World("Physics2D.GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics2D::ClearIgnoredCollisions(Collider2D& collider) {
    if (PhysicsWorld* w = World("Physics2D.ClearIgnoredCollisions")) w->ClearIgnoredCollisions(collider);
}

bool Physics2D::paused() {
    PhysicsWorld* w = World("Physics2D.paused");
    return w && w->paused();
}

void Physics2D::SetPaused(bool paused) {
    if (PhysicsWorld* w = World("Physics2D.SetPaused")) w->SetPaused(paused);
}

// The overlap queries and the simulation step do this themselves, and it costs little when no
// transform has changed since the last time.
void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = World("Physics2D.SyncTransforms")) w->SyncTransforms();
}

}  // namespace Platform
