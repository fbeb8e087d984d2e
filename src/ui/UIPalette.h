// The warm colours every page is drawn in, so pages built apart still look like one game.
#pragma once

#include "platform/core/Math.h"

namespace Tallowick::UIPalette {

inline constexpr Platform::Color INK = Platform::Color::FromHex(0x5A3A22);
inline constexpr Platform::Color CREAM = Platform::Color::FromHex(0xFFF7EA);
inline constexpr Platform::Color ORANGE = Platform::Color::FromHex(0xFF9F43);
inline constexpr Platform::Color ORANGE_DARK = Platform::Color::FromHex(0xE07B1F);
inline constexpr Platform::Color BLUE = Platform::Color::FromHex(0x4DA3FF);
inline constexpr Platform::Color GREEN = Platform::Color::FromHex(0x5CCB5F);

}  // namespace Tallowick::UIPalette
