#include "powerups/PUDestroyPlankBehavior.h"

#include "board/PlankBehavior.h"
#include "platform/core/GameObject.h"
#include "powerups/PUBoard.h"

namespace Tallowick {

void PUDestroyPlankBehavior::OnSelected() {
    PUBehavior::OnSelected();
    PUBoard::DeselectLiftedScrew();
}

bool PUDestroyPlankBehavior::ApplyToElement(IClickableObject* element, Platform::Vector3 /*clickPosition*/) {
    auto* plank = dynamic_cast<PlankBehavior*>(element);
    // A plank already caught below the board has been counted once; counting it again would pass the
    // stage's plank count and the stage would never end.
    if (!plank || plank->IsBeingDisabled() || !plank->gameObject().activeInHierarchy()) return false;
    PUBoard::PlayParticle(PARTICLE, plank->transform().position());
    plank->DestroyPlank();
    return true;
}

}  // namespace Tallowick
