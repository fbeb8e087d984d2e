/*
 * Works out screen shape and physical size from the device's pixels, dpi and camera aspect.
 */
#include "ui/UIUtils.h"

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"

namespace Tallowick {

void UIUtils::MatchSize(Platform::CanvasScaler& scaler) {
    const float w = static_cast<float>(Platform::Screen::width());
    const float h = static_cast<float>(Platform::Screen::height());
    // A zero height skips the division and gives match 0.
    scaler.SetMatchWidthOrHeight(h > 0 && w / h > WIDE_ASPECT ? 1.0f : 0.0f);
}

bool UIUtils::IsWideScreen(const Platform::Camera& camera) {
    return camera.aspect() > WIDE_ASPECT;
}

float UIUtils::GetDeviceDiagonalSizeInInches() {
    const float dpi = Platform::Screen::dpi();
    // Without a known dpi the size is reported as 0.
    if (dpi <= 0) return 0;
    const float w = Platform::Screen::width() / dpi;
    const float h = Platform::Screen::height() / dpi;
    // 1080x1920 at 400 dpi is 2.7 by 4.8 inches, about 5.5 across.
    return std::sqrt(w * w + h * h);
}

}  // namespace Tallowick
