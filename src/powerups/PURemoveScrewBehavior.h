// Remove screw: the tapped screw unscrews and leaves the board, freeing its planks.
#pragma once

#include <string_view>
#include <vector>

#include "framework/particles/GameEffects.h"
#include "platform/core/Object.h"
#include "powerups/PUBehavior.h"

namespace Tallowick {

class ScrewBehavior;

class PURemoveScrewBehavior : public PUBehavior {
public:
    static constexpr std::string_view PARTICLE = GameEffects::PU_REMOVE_SCREW;
    bool IsSelectable() const override { return true; }
    bool Activate() override { return true; }
    void OnSelected() override;
    void OnDeselected() override;
    bool ApplyToElement(IClickableObject* element, Platform::Vector3 clickPosition) override;
    void ResetBehavior() override { removing_.clear(); }

private:
    // Screws whose removal animation runs: a second removal would discard a pooled screw twice.
    std::vector<Platform::Handle<ScrewBehavior>> removing_;
};

}  // namespace Tallowick
