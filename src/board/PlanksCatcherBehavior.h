// The trigger region below the board that notices a plank falling free and sends it on its way out.
#pragma once

#include "platform/core/Component.h"

namespace Tallowick {

class PlanksCatcherBehavior : public Platform::Component {
public:
    // A trigger strip wider than any board, centred at height y (below what the camera shows).
    static PlanksCatcherBehavior* Create(float y);

protected:
    void OnTriggerEnter2D(Platform::Collider2D& other) override { Catch(other); }
    void OnTriggerExit2D(Platform::Collider2D& other) override { Catch(other); }

private:
    static void Catch(Platform::Collider2D& other);
};

}  // namespace Tallowick
