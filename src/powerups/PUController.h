// The power-up service as the tap routing sees it. Seam: the power-up issue fills in selection and the
// behaviours; until then nothing is ever selected and no tap is handed over.
#pragma once

#include <array>
#include <climits>
#include <optional>

#include "platform/core/Math.h"
#include "powerups/PUType.h"

namespace Tallowick {

class IClickableObject;

class PUController {
public:
    // The selected power-up, if any.
    static std::optional<PUType> SelectedPU() { return std::nullopt; }
    // Hands a tapped piece to the selected power-up; false when none took it.
    static bool ApplyToElement(IClickableObject* /*element*/, Platform::Vector3 /*clickPosition*/) {
        return false;
    }
    // Adds to the stock of one power-up. Until the stock is saved, the grants are only counted.
    static void AddPowerUp(PUType type, int amount) {
        // Saturates: a stock at the int limit stays there instead of wrapping negative.
        int& stock = granted_[static_cast<int>(type)];
        if (amount > 0) stock = amount > INT_MAX - stock ? INT_MAX : stock + amount;
    }
    static int Granted(PUType type) { return granted_[static_cast<int>(type)]; }
    static void Reset() { granted_ = {}; }

private:
    static inline std::array<int, 4> granted_{};
};

}  // namespace Tallowick
