// Fitting the board into the screen's width.
#include "game/CameraScaler.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace Tallowick {

void CameraScaler::Widen(Platform::Camera& camera, float minWidth) {
    const float halfWidth = camera.aspect() * camera.orthographicSize();
    // The first test also keeps a zero half-width out of the division below.
    if (halfWidth <= 0 || halfWidth >= minWidth) return;
    // Half-width grows in step with the size: aspect 0.5 and size 5 show 2.5, so a minWidth of 6
    // needs 5 * 6 / 2.5 = 12.
    camera.SetOrthographicSize(camera.orthographicSize() * minWidth / halfWidth);
}

void CameraScaler::LateUpdate(float /*dt*/) {
    auto* camera = gameObject().GetComponent<Platform::Camera>();
    if (camera && camera->aspect() != appliedAspect_) Apply();
}

void CameraScaler::Apply() {
    auto* camera = gameObject().GetComponent<Platform::Camera>();
    if (!camera) return;
    // Widen can only enlarge, so without this reset a size set for a narrow window would stay
    // after the window becomes wide.
    camera->SetOrthographicSize(baseSize);
    Widen(*camera, minWidth);
    appliedAspect_ = camera->aspect();
}

}  // namespace Tallowick
