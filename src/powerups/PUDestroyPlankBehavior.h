// Destroy plank: the tapped plank leaves the board at once and counts as cleared.
#pragma once

#include <string_view>

#include "framework/particles/GameEffects.h"

#include "powerups/PUBehavior.h"

namespace Tallowick {

class PUDestroyPlankBehavior : public PUBehavior {
public:
    static constexpr std::string_view PARTICLE = GameEffects::PU_DESTROY_PLANK;
    bool IsSelectable() const override { return true; }
    bool Activate() override { return true; }
    void OnSelected() override;
    bool ApplyToElement(IClickableObject* element, Platform::Vector3 clickPosition) override;
};

}  // namespace Tallowick
