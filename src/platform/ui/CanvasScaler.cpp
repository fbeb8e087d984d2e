/*
 * Works out how many pixels one canvas unit takes on a screen of a given size, and builds
 * ready-made root objects that use it. CanvasSystem calls ScaleFor during layout and divides the
 * screen size by the result, so the fallbacks here return 1 instead of zero.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    m = Clamp01(m);
    if (m != match_) {
        match_ = m;
        RectTransform::MarkLayoutDirty();
    }
}

GameObject* CanvasScaler::CreateScreenCanvas(const char* name, Vector2 referenceResolution) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolution;
    root->AddComponent<GraphicRaycaster>();
    return root;
}

float CanvasScaler::ScaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // A screen or reference without area gives no ratio, and the logarithms below need positive
    // input.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float sx = w / referenceResolution.x;
    const float sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // A blend in log space, so that half way between a 2x and a 0.5x screen is 1x.
    const float logW = std::log2(sx);
    const float logH = std::log2(sy);
    // With a reference of 800x600, a 1600x600 screen gives logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match_);
}

}  // namespace Platform
