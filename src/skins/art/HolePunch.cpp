// Round openings in RGBA pixels.
#include "skins/art/HolePunch.h"

#include <algorithm>
#include <cmath>

namespace Tallowick {

void PunchHole(uint8_t* rgba, int width, int height, int pitch, Platform::Vector2 centre, float radius) {
    if (!rgba || radius <= 0) return;
    int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius - 1)));
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(centre.x + radius + 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius - 1)));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(centre.y + radius + 1)));
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = x0; x <= x1; ++x) {
            // Distance of the pixel's centre; the last half pixel on either side of the edge fades.
            float d =
                std::hypot(static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y);
            float keep = std::clamp(d - radius + 0.5f, 0.0f, 1.0f);
            uint8_t& a = row[x * 4 + 3];
            a = static_cast<uint8_t>(std::lround(a * keep));
        }
    }
}

}  // namespace Tallowick
