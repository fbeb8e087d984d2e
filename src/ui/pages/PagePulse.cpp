/*
 * Scales a rect between 1.0 and 1.05 and starts again on each completion for as long as the rect
 * exists.
 */
#include "ui/pages/PagePulse.h"

#include "framework/tween/TransformTweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Tallowick {

void StartPulse(Platform::RectTransform* rect, TweenCaseRef& pulse) {
    if (!rect) return;
    Platform::Handle<Platform::RectTransform> target(rect);
    // Restarts write through this address, so the caller's reference must outlive the pulse.
    TweenCaseRef* slot = &pulse;
    pulse = TransformTweenCases::DOPingPongScale(rect->transform(), 1.0f, 1.05f, 0.9f, Ease::Type::QuadIn,
                                                 Ease::Type::QuadOut, 0, true);
    if (pulse) pulse->OnComplete([target, slot] {
        if (target) StartPulse(target.Get(), *slot);
    });
}

}  // namespace Tallowick
