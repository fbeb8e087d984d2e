// Screen-shape helpers: the scaler match for this screen, the wide-screen test and the diagonal in inches.
#pragma once

namespace Platform {
class Camera;
class CanvasScaler;
}  // namespace Platform

namespace Tallowick {

struct UIUtils {
    static constexpr float WIDE_ASPECT = 0.5625f;
    static void MatchSize(Platform::CanvasScaler& scaler);
    static bool IsWideScreen(const Platform::Camera& camera);
    static float GetDeviceDiagonalSizeInInches();
};

}  // namespace Tallowick
