// A canvas: the root of a drawn UI tree, screen-space (over the whole screen) or laid out in the board
// camera's world space. A nested canvas with its own sorting is drawn in its own turn; disabling a canvas
// hides its tree.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace Platform {

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // A nested canvas sorts by its own order only when this is set; a root canvas always does.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on);
    bool pixelPerfect = false;
    // Drawn under a screen cover even while disabled, so that its first showing finds its pictures made.
    bool drawAheadWhenCovered = false;

    bool isRootCanvas() const;
    // Canvas units to screen pixels (screen space: the scaler's factor; world space: camera pixels per unit
    // times the canvas's world scale).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    // Order in which canvases were enabled; breaks ties between equal sorting orders.
    uint64_t enableSequence() const { return sequence_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    uint64_t sequence_ = 0;
};

}  // namespace Platform
