/*
 * Turns a tap on the base board into a new hole if the spot is free within FREE_RADIUS. A refused
 * tap returns false, so PUController takes no stock for it.
 */
#include "powerups/PUExtraHoleBehavior.h"

#include "board/BaseBehavior.h"
#include "powerups/PUBoard.h"

namespace Tallowick {

void PUExtraHoleBehavior::OnSelected() {
    PUBehavior::OnSelected();
    PUBoard::DeselectLiftedScrew();
}

bool PUExtraHoleBehavior::ApplyToElement(IClickableObject* element, Platform::Vector3 at) {
    if (!dynamic_cast<BaseBehavior*>(element)) return false;
    if (!PUBoard::IsFreeBoardSpot({at.x, at.y}, FREE_RADIUS)) return false;
    PUBoard::PlayParticle(PARTICLE, {at.x, at.y, 0.9f});
    PUBoard::PlaceHole({at.x, at.y});
    return true;
}

}  // namespace Tallowick
