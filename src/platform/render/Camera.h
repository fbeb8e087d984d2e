// The orthographic camera that looks along +z onto the board plane.
//
// Screen coordinates are pixels of the render target with the origin at the BOTTOM-LEFT corner and
// y pointing UP (the convention of the engine the game is written against). The camera's own rotation is
// ignored: it always looks straight down +z with world y up on screen. Sprites are drawn when their z lies
// between the near and far clip planes in front of it (place the camera at z = -10 for a board at 0).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Ray.h"

namespace Platform {

class Camera : public Component {
public:
    // Half the visible height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);

    // The renderer sets the target's size before every frame; the aspect follows from it.
    void SetTargetSize(int widthPixels, int heightPixels);
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    float aspect() const { return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_); }
    // Screen pixels per world unit.
    float pixelsPerUnit() const { return pixelHeight_ / (2.0f * orthographicSize_); }

    // z of the result: distance in front of the camera along +z.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z of the input: distance in front of the camera; the result lies at camera z + that.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Starts on the near clip plane and points along +z into the board.
    Ray ScreenPointToRay(Vector2 screen) const;

    // The main camera is the first enabled one that is marked as main (cameras are marked by default).
    bool isMain() const { return isMain_; }
    void SetMain(bool main) { isMain_ = main; }
    static Camera* main();
    static const std::vector<Camera*>& allCameras() { return cameras_; }

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    float orthographicSize_ = 5;
    Color background_ = Color::FromHex(0x31344A);
    float near_ = 0.3f;
    float far_ = 1000;
    int pixelWidth_ = 720;
    int pixelHeight_ = 1280;
    bool isMain_ = true;

    static inline std::vector<Camera*> cameras_;  // enabled cameras, oldest first
};

}  // namespace Platform
