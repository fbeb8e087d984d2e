// Keeps page content clear of screen cut-outs: registered rectangles get anchors that cover the safe area.
// Applied at start and at each registration, not per frame.
#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/device/Screen.h"

namespace Platform {
class RectTransform;
}

namespace Tallowick {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class NotchSaveArea {
public:
    std::vector<Platform::RectTransform*> safePanels;
    bool conformX = true;
    bool conformY = true;

    void Init();
    static void RegisterRectTransform(Platform::RectTransform* rect);
    static void Refresh(bool forceRefresh);
    static void ApplySafeArea(Platform::Rect area);

    static Platform::Rect lastSafeArea();
    static std::size_t registeredCount();
    static void Reset();
};

}  // namespace Tallowick
