// A board between moves as plain data: what a simulation needs to carry on from it. The layout (shapes,
// bodies' settings, hole offsets) is fixed for a stage and shared; the rest is small and copied freely.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider2D.h"

namespace Tallowick {

class StageLoader;

struct PlankLayout {
    int layer = 0;
    std::vector<Platform::ColliderShape> shapes;  // solid pieces in the body's frame
    std::vector<Platform::Vector2> holes;         // hole centres in the body's frame
    float mass = 1, gravityScale = 1, drag = 0, angularDrag = 0.05f;
    float friction = 0.4f, restitution = 0;
};

struct BoardLayout {
    std::vector<PlankLayout> planks;  // in the loader's order (by layer)
    float baseHoleRadius = 0.3f;      // a base hole's collider
    float moveQueryRadius = 0.27f;    // the circle the move test looks through
    float plankHoleRadius = 0.3f;
    float screwRadius = 0.25f;
    float screwFriction = 0.4f, screwRestitution = 0;
    Platform::Vector2 gravity{0, -9.81f};
    int velocityIterations = 8, positionIterations = 3;
    // Where a plank falling free is counted off the board.
    Platform::Vector2 catcherMin{-30, -14}, catcherMax{30, -10};
    int screwFlightFrames = 12;
};

struct PlankPose {
    int plank = 0;  // index into BoardLayout::planks
    Platform::Vector2 position;
    float angle = 0;  // radians
    Platform::Vector2 velocity;
    float angularVelocity = 0;  // radians per second
    bool kinematic = false;
    // Box2D had put it to sleep: restored asleep, it costs nothing until something wakes it.
    bool asleep = false;
};

struct PlankHoleRef {
    int plank = 0;
    int hole = 0;
    bool operator==(const PlankHoleRef&) const = default;
};

struct ScrewPlace {
    int baseHole = 0;
    std::vector<PlankHoleRef> through;  // the plank holes it pins, front to back
};

struct BoardSnapshot {
    std::shared_ptr<const BoardLayout> layout;
    std::vector<Platform::Vector2> baseHoles;  // the stage's, then any added since
    std::vector<PlankPose> planks;             // the planks still on the board
    std::vector<ScrewPlace> screws;
    int planksRemoved = 0;

    bool Valid() const { return layout != nullptr; }
    int PlankCount() const { return layout ? static_cast<int>(layout->planks.size()) : 0; }
};

// Main thread: the live board as it stands now. Invalid (no layout) when no stage is loaded.
BoardSnapshot CaptureBoard(const StageLoader& loader);

// Main thread: whether the live board stands still this frame (no plank moving, no screw in flight), by the
// same measure the simulation settles with.
bool LiveBoardStill(const StageLoader& loader);

}  // namespace Tallowick
