/*
 * Removes the tapped screw, with the screws highlighted from selection until deselection.
 * removing_ remembers the screws already sent off, so another tap on one of them returns false and
 * costs no stock.
 */
#include "powerups/PURemoveScrewBehavior.h"

#include <algorithm>

#include "board/ScrewBehavior.h"
#include "platform/core/GameObject.h"
#include "powerups/PUBoard.h"

namespace Tallowick {

void PURemoveScrewBehavior::OnSelected() {
    PUBehavior::OnSelected();
    PUBoard::DeselectLiftedScrew();
    PUBoard::HighlightScrews(true);
}

void PURemoveScrewBehavior::OnDeselected() {
    PUBehavior::OnDeselected();
    PUBoard::HighlightScrews(false);
}

bool PURemoveScrewBehavior::ApplyToElement(IClickableObject* element, Platform::Vector3 /*clickPosition*/) {
    auto* screw = dynamic_cast<ScrewBehavior*>(element);
    if (!screw || screw->IsFlying() || !screw->gameObject().activeInHierarchy()) return false;
    // Handles whose screw is gone or inactive are dropped first, so a screw that comes back into
    // play can be removed again.
    std::erase_if(removing_, [](const Platform::Handle<ScrewBehavior>& h) {
        return !h || !h->gameObject().activeInHierarchy();
    });
    for (const auto& h : removing_)
        if (h.Get() == screw) return false;
    removing_.emplace_back(screw);
    PUBoard::PlayParticle(PARTICLE, screw->transform().position());
    screw->UnscrewAndDiscard();
    return true;
}

}  // namespace Tallowick
