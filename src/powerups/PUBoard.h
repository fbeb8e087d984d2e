// The few things the power-ups ask of the board, in one place so that the board's own shape can change
// beneath them.
#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace Tallowick {

class PUBoard {
public:
    // A lifted screw goes back in before a power-up takes the next tap.
    static void DeselectLiftedScrew();
    static void HighlightScrews(bool on);
    // Nothing but the base board within `radius` of the point.
    static bool IsFreeBoardSpot(Platform::Vector2 point, float radius);
    static void PlaceHole(Platform::Vector2 point);
    static void PlayParticle(std::string_view name, Platform::Vector3 at);
};

}  // namespace Tallowick
