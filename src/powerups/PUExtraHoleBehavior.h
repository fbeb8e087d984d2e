// Extra hole: a new empty base hole where the player tapped an open spot of the board.
#pragma once

#include <string_view>

#include "framework/particles/GameEffects.h"
#include "powerups/PUBehavior.h"

namespace Tallowick {

class PUExtraHoleBehavior : public PUBehavior {
public:
    static constexpr std::string_view PARTICLE = GameEffects::PU_EXTRA_HOLE;
    static constexpr float FREE_RADIUS = 0.4f;
    bool IsSelectable() const override { return true; }
    bool Activate() override { return true; }
    void OnSelected() override;
    bool ApplyToElement(IClickableObject* element, Platform::Vector3 clickPosition) override;
};

}  // namespace Tallowick
