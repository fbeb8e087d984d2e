// The trigger region below the board that notices a plank falling free and sends it on its way out.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Tallowick {

class PlanksCatcherBehavior : public Platform::Component {
public:
    // A trigger strip wider than any board, centred at height y (below what the camera shows).
    static PlanksCatcherBehavior* Create(float y);
    // The catcher made last, while it lives (main thread): where a board simulation lets planks go.
    static PlanksCatcherBehavior* Latest();
    // The region's corners in the world.
    Platform::Vector2 RegionMin() const;
    Platform::Vector2 RegionMax() const;

protected:
    void OnTriggerEnter2D(Platform::Collider2D& other) override { Catch(other); }
    void OnTriggerExit2D(Platform::Collider2D& other) override { Catch(other); }

private:
    static void Catch(Platform::Collider2D& other);
};

}  // namespace Tallowick
