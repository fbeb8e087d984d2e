/*
 * Converts between world and screen positions for an orthographic view, and keeps the list of
 * enabled cameras. Both conversions measure from the camera's position and the middle of the
 * target, scaled by pixelsPerUnit, so each undoes the other. Rays come from the same conversion,
 * starting at the near plane.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/util/Log.h"

namespace Platform {

void Camera::SetOrthographicSize(float size) {
    // The negated test refuses NaN as well; pixelsPerUnit divides by this size.
    if (!(size > 1e-4f)) {
        Log::Error("Camera: orthographic size {} is not positive; keeping {}.", size, orthographicSize_);
        return;
    }
    orthographicSize_ = size;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!(farPlane > nearPlane)) {
        Log::Error("Camera: far clip plane {} must lie beyond the near one {}.", farPlane, nearPlane);
        return;
    }
    near_ = nearPlane;
    far_ = farPlane;
}

void Camera::SetTargetSize(int widthPixels, int heightPixels) {
    // At least one pixel each way, as aspect divides by the height.
    pixelWidth_ = std::max(1, widthPixels);
    pixelHeight_ = std::max(1, heightPixels);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    // At 720 by 1280 and size 5 a unit is 128 pixels, so a point one unit right of the camera
    // lands at x = 488.
    return {(world.x - eye.x) * ppu + pixelWidth_ * 0.5f, (world.y - eye.y) * ppu + pixelHeight_ * 0.5f,
            world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform().position();
    const float upp = 1.0f / pixelsPerUnit();
    return {(screen.x - pixelWidth_ * 0.5f) * upp + eye.x, (screen.y - pixelHeight_ * 0.5f) * upp + eye.y,
            eye.z + screen.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return {ScreenToWorldPoint({screen.x, screen.y, near_}), {0, 0, 1}};
}

Camera* Camera::main() {
    for (Camera* c : cameras_)
        if (c->isMain_) return c;
    return nullptr;
}

void Camera::OnEnable() {
    cameras_.push_back(this);
}

void Camera::OnDisable() {
    std::erase(cameras_, this);
}

}  // namespace Platform
