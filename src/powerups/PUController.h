// The power-up service as the tap routing sees it. Seam: the power-up issue fills in selection and the
// behaviours; until then nothing is ever selected and no tap is handed over.
#pragma once

#include "platform/core/Math.h"

namespace Tallowick {

class IClickableObject;

enum class PUType { None = -1, DestroyPlank = 0, AddHole = 1, RemoveScrew = 2, FreezeTimer = 3 };

class PUController {
public:
    static PUType SelectedPU() { return PUType::None; }
    // Hands a tapped piece to the selected power-up; false when none took it.
    static bool ApplyToElement(IClickableObject* /*element*/, Platform::Vector3 /*clickPosition*/) {
        return false;
    }
};

}  // namespace Tallowick
