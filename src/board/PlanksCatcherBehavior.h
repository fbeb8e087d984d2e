// The trigger region below the board that notices a plank falling free and sends it on its way out.
#pragma once

#include "platform/core/Component.h"

namespace Tallowick {

class PlanksCatcherBehavior : public Platform::Component {
protected:
    void OnTriggerEnter2D(Platform::Collider2D& other) override { Catch(other); }
    void OnTriggerExit2D(Platform::Collider2D& other) override { Catch(other); }

private:
    static void Catch(Platform::Collider2D& other);
};

}  // namespace Tallowick
