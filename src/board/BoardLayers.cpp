/*
 * Turns off collisions between the board's layers and every layer, then allows the few pairs that
 * planks need.
 */
#include "board/BoardLayers.h"

#include "platform/physics/PhysicsWorld.h"

namespace Tallowick::BoardLayers {

void Configure(Platform::PhysicsWorld& world) {
    using Platform::PhysicsWorld;
    for (int layer : {BOARD, PLANK, BASE_HOLE, PLANK_HOLE, CATCHER, SCREW})
        for (int other = 0; other < PhysicsWorld::LAYER_COUNT; ++other)
            world.IgnoreLayerCollision(layer, other, true);
    // These must follow the loop, which would otherwise switch the three pairs off again.
    world.IgnoreLayerCollision(PLANK, PLANK, false);
    world.IgnoreLayerCollision(PLANK, SCREW, false);
    world.IgnoreLayerCollision(PLANK, CATCHER, false);
}

}  // namespace Tallowick::BoardLayers
