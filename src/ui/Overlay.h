// The transition overlay: covers the screen while a page change rebuilds what lies beneath. Uses the panel
// the UI root carries, or a temporary black fade when it has none.
#pragma once

#include <memory>

#include "framework/tween/TweenCase.h"
#include "ui/IOverlayPanel.h"

namespace Tallowick {

class UIController;

class Overlay {
public:
    static constexpr const char* TEMP_OVERLAY_NAME = "[TEMP OVERLAY]";
    static constexpr int TEMP_OVERLAY_SORT_ORDER = 999;
    static constexpr int UI_LAYER = 5;

    static void Init(UIController& uiController);
    static void Show(float duration, TweenCase::Callback onCompleted, bool showLoadingAnimation = false);
    static void Hide(float duration, TweenCase::Callback onCompleted);
    static void Clear();
    static IOverlayPanel* overlayPanel();
    // Forgets the panel (tests, and between runs in one process).
    static void Reset();
};

}  // namespace Tallowick
