// Coin icons that burst out of one point of the screen and fly into a counter. The icons and their
// anchors are pooled per case: once warm, a burst allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace Platform {
class RectTransform;
}

namespace Tallowick {

class FloatingCloud {
public:
    static constexpr float DEFAULT_RADIUS = 200.0f;

    // "Cloud NAME already registered!" keeps the first.
    static void RegisterCase(const std::string& name, Platform::Sprite icon, Platform::Vector2 size,
                             float radius = DEFAULT_RADIUS);
    // The icons start at `start`'s centre and fly into `target`; onHit runs once, when the first arrives.
    // An unknown case or no icons: logged, and onHit runs at once, so a credit that waits on it is paid.
    static void SpawnCurrency(std::string_view name, Platform::RectTransform& start,
                              Platform::RectTransform& target, int elementsAmount,
                              std::function<void()> onHit);
    static void SpawnCurrency(int32_t hash, Platform::RectTransform& start, Platform::RectTransform& target,
                              int elementsAmount, std::function<void()> onHit);
    // Bursts still flying.
    static int ActiveCount();
    // Stops the bursts (their pending hits run now) and forgets every case.
    static void Clear();
};

}  // namespace Tallowick
