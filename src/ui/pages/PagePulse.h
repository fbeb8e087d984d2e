// The gentle repeating pulse of a page's main button (1 to 1.05 and back in 0.9 s, in real time).
#pragma once

#include "framework/tween/TweenCase.h"

namespace Platform {
class RectTransform;
}

namespace Tallowick {

// Runs until the case in `pulse` is killed; `pulse` must outlive the rectangle (a field of its page).
void StartPulse(Platform::RectTransform* rect, TweenCaseRef& pulse);

}  // namespace Tallowick
