// The lives manager's place in the game scene: runs its routines on the frame's real time.
#pragma once

#include "platform/core/Component.h"

namespace Tallowick {

class LivesManagerBehavior : public Platform::Component {
protected:
    void Update(float dt) override;
};

}  // namespace Tallowick
