// Small value types shared by the physics components and the world.
#pragma once

#include <cstdint>

namespace Platform {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: spread over the next physics step (scaled by its length). Impulse: a change of momentum at once.
enum class ForceMode2D { Force, Impulse };

// A hinge pin made by PhysicsWorld::CreatePin; stale ids are harmless.
struct PinId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no pin
    explicit operator bool() const { return generation != 0; }
    bool operator==(const PinId&) const = default;
};

}  // namespace Platform
