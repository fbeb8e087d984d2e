// Static access to the current physics world: queries, collision ignoring and the layer matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Collider2D;

class Physics2D {
public:
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    // Every layer but the one that queries skip.
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);

    static Vector2 gravity();
    static void SetGravity(Vector2 g);

    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static int OverlapPointAll(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out);
    static Collider2D* OverlapCircle(Vector2 center, float radius,
                                     uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static int OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask,
                                std::vector<Collider2D*>& out);

    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void SyncTransforms();
    // Drops every ignored pair of the collider (pooled pieces must not carry them into their next use).
    static void ClearIgnoredCollisions(Collider2D& collider);
    // Stops and resumes the world's steps; false without a world.
    static bool paused();
    static void SetPaused(bool paused);
};

}  // namespace Platform
