// Widens the board camera on narrow screens so that at least minWidth world units show on each side.
#pragma once

#include "platform/core/Component.h"

namespace Platform {
class Camera;
}

namespace Tallowick {

class CameraScaler : public Platform::Component {
public:
    float minWidth = 6.0f;
    // The orthographic half-height the camera is widened from.
    float baseSize = 5.0f;

    // Zooms out until the half-width is exactly minWidth; a camera wide enough keeps its size.
    static void Widen(Platform::Camera& camera, float minWidth);

protected:
    void Start() override { Apply(); }
    // The window may change its shape; the renderer sets the aspect before every frame.
    void LateUpdate(float dt) override;

private:
    void Apply();
    float appliedAspect_ = 0;
};

}  // namespace Tallowick
