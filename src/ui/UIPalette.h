// The warm colours every page is drawn in, so pages built apart still look like one game.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Image.h"

namespace Platform {
class RectTransform;
}  // namespace Platform

namespace Tallowick::UIPalette {

inline constexpr Platform::Color INK = Platform::Color::FromHex(0x5A3A22);
inline constexpr Platform::Color CREAM = Platform::Color::FromHex(0xFFF7EA);
inline constexpr Platform::Color ORANGE = Platform::Color::FromHex(0xFF9F43);
inline constexpr Platform::Color ORANGE_DARK = Platform::Color::FromHex(0xE07B1F);
inline constexpr Platform::Color BLUE = Platform::Color::FromHex(0x4DA3FF);
inline constexpr Platform::Color GREEN = Platform::Color::FromHex(0x5CCB5F);
inline constexpr Platform::Color SHADOW{0.25f, 0.12f, 0.05f, 0.3f};

// A flat shape that lets presses through to what lies under it, with a soft shadow `drop` units below it
// (none at 0): the pages' panels, pills and badges.
Platform::Image* AddShape(Platform::RectTransform& r, Platform::Color c, Platform::Image::Shape shape,
                          float radius, float drop, Platform::Color shadow = SHADOW);

}  // namespace Tallowick::UIPalette
