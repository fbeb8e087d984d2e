// The power-up row on the game page. Seam: the power-up panel issue fills the row with its buttons; until
// then it is the row's place, and hiding the panels hides whatever stands in it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Tallowick {

class PUUIController : public Platform::Component {
public:
    Platform::RectTransform* containerTransform = nullptr;

    void HidePanels() {
        if (!containerTransform) return;
        for (auto& child : containerTransform->gameObject().children())
            child->SetActive(false);
    }
};

}  // namespace Tallowick
