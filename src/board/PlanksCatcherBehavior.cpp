#include "board/PlanksCatcherBehavior.h"

#include "board/PlankBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Tallowick {

void PlanksCatcherBehavior::Catch(Platform::Collider2D& other) {
    Platform::Rigidbody2D* rb = other.attachedRigidbody();
    if (!rb) return;
    PlankBehavior* plank = rb->gameObject().GetComponent<PlankBehavior>();
    // Every collider of a plank crosses the region; only the first report of a free plank counts.
    if (plank && plank->IsFlying() && !plank->IsBeingDisabled()) plank->Disable();
}

}  // namespace Tallowick
