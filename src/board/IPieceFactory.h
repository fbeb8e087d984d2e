// Where the board gets its pieces from. A skin implements it (src/skins/SkinsManager); the board only
// asks for pieces and the looks that depend on the skin.
#pragma once

#include <span>

#include "platform/core/Math.h"
#include "skins/art/PlankType.h"

namespace Platform {
struct Sprite;
}

namespace Tallowick {

class BaseBehavior;
class BaseHoleBehavior;
class PlankBehavior;
class PlankHoleBehavior;
class ScrewBehavior;

class IPieceFactory {
public:
    virtual ~IPieceFactory() = default;

    // An active piece, or nullptr when the factory has none (no skin, or no entry for the shape).
    virtual PlankBehavior* GetPlank(PlankType plankType) = 0;
    virtual ScrewBehavior* GetScrew() = 0;
    virtual BaseHoleBehavior* GetBaseHole() = 0;
    virtual PlankHoleBehavior* GetPlankHole() = 0;
    virtual BaseBehavior* GetBase() = 0;
    virtual Platform::Color GetLayerPlankColor(int layerId) const = 0;
    // The plank's picture with its holes open; false leaves `out` alone (a skin without plank art).
    // `holes` are in the plank's own unscaled frame, `scale` is the plank's.
    virtual bool PlankSprite(PlankType type, std::span<const Platform::Vector2> holes,
                             Platform::Vector2 scale, Platform::Sprite& out) = 0;
};

}  // namespace Tallowick
