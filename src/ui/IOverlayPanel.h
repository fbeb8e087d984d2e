// The screen-covering transition panel that Overlay drives.
#pragma once

#include "framework/tween/TweenCase.h"

namespace Tallowick {

class IOverlayPanel {
public:
    virtual ~IOverlayPanel() = default;
    virtual void Init() = 0;
    virtual void Clear() = 0;
    virtual void Show(float duration, TweenCase::Callback onCompleted) = 0;
    virtual void Hide(float duration, TweenCase::Callback onCompleted) = 0;
    // Enables or disables the overlay's canvas.
    virtual void SetState(bool state) = 0;
    virtual void SetLoadingState(bool state) = 0;
};

}  // namespace Tallowick
