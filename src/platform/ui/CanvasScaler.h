// Resolution scaler of a screen-space canvas: a reference resolution matched by width, height or a blend.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class GameObject;

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{800, 600};
    float scaleFactor = 1;  // constant pixel size

    // 0 matches the width, 1 the height; blended logarithmically in between.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);

    // A top-level screen-space canvas scaled to this reference resolution, taking presses.
    static GameObject* CreateScreenCanvas(const char* name, Vector2 referenceResolution);

    // The canvas-unit to pixel factor for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;

private:
    float match_ = 0;
};

}  // namespace Platform
