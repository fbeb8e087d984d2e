// A colour gradient with separate colour and alpha keys over 0..1, blended linearly between keys.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace Platform {

struct GradientColorKey {
    Color color;
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    // Keys must be in ascending time order in both lists; nothing here sorts them.
    std::vector<GradientColorKey> colorKeys{{Color::White(), 0}, {Color::White(), 1}};
    std::vector<GradientAlphaKey> alphaKeys{{1, 0}, {1, 1}};

    // Before the first key the first value holds, and from the last key on the last one does. A
    // single key gives a constant; an empty list gives white, or alpha 1.
    Color Evaluate(float t) const {
        Color c = Color::White();
        if (!colorKeys.empty()) {
            c = colorKeys.front().color;
            if (t >= colorKeys.back().time) c = colorKeys.back().color;
            for (std::size_t i = 0; i + 1 < colorKeys.size(); ++i) {
                const auto& a = colorKeys[i];
                const auto& b = colorKeys[i + 1];
                if (t >= a.time && t <= b.time) {
                    // Two keys at the same time would divide by zero, so k is 0 there. With keys
                    // at 0.2 and 0.6, t = 0.3 gives k = 0.25.
                    const float k = b.time > a.time ? (t - a.time) / (b.time - a.time) : 0;
                    c = Color::LerpUnclamped(a.color, b.color, k);
                    break;
                }
            }
        }
        float alpha = 1;
        if (!alphaKeys.empty()) {
            alpha = alphaKeys.front().alpha;
            if (t >= alphaKeys.back().time) alpha = alphaKeys.back().alpha;
            for (std::size_t i = 0; i + 1 < alphaKeys.size(); ++i) {
                const auto& a = alphaKeys[i];
                const auto& b = alphaKeys[i + 1];
                if (t >= a.time && t <= b.time) {
                    const float k = b.time > a.time ? (t - a.time) / (b.time - a.time) : 0;
                    alpha = a.alpha + (b.alpha - a.alpha) * k;
                    break;
                }
            }
        }
        // Alpha comes from the alpha keys alone; the a of the colour keys is overwritten here.
        c.a = alpha;
        return c;
    }
};

}  // namespace Platform
