// Message texts of the tutorials: {0} takes the highlight colour as "#RRGGBB".
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace Tallowick::TutorialText {

// Each channel times 255, truncated, two upper-case hexadecimal digits.
std::string ColorTag(Platform::Color color);
// The message with every {0} replaced; a message that is not a usable pattern is shown as written.
std::string Format(std::string_view message, Platform::Color color);

}  // namespace Tallowick::TutorialText
