/*
 * Slides an image with a vertical gradient across the screen: Show moves it from above to the
 * covering position, Hide from there to below. Init must run first; it sizes the image so that the
 * opaque part of the gradient is as tall as the screen, and bakes the gradient into a texture.
 * Both moves share one tween, so starting either or calling Clear stops the last. Overlay drives
 * the panel and switches its canvas through SetState.
 */
#include "ui/SwapOverlayPanel.h"

#include <cmath>

#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RawImage.h"
#include "platform/util/Log.h"
#include "ui/UIController.h"

namespace Tallowick {

using namespace Platform;

void SwapOverlayPanel::Init() {
    canvas_ = gameObject().GetComponent<Canvas>();
    scaler_ = UIController::GetCanvasScaler();
    const Vector2 reference = scaler_ ? scaler_->referenceResolution : Vector2{1080, 1920};
    const float pw = static_cast<float>(Screen::width());
    const float ph = static_cast<float>(Screen::height());
    Vector2 ref;
    // Screen size in canvas units: tablets keep the reference height, others the reference width.
    // A 1080 x 2400 phone with a 1080 x 1920 reference gives 1080 x 2400.
    if (UIController::IsTablet())
        ref = {reference.y * (pw / ph), reference.y};
    else
        ref = {reference.x, reference.x * (ph / pw)};
    // Times of the first and last keys with alpha exactly 1; keys between them with less alpha are
    // ignored. With none, the whole gradient counts.
    float a = 0, b = 1;
    bool found = false;
    for (const auto& k : gradient.alphaKeys) {
        if (k.alpha != 1) continue;
        if (!found) a = k.time;
        b = k.time;
        found = true;
    }
    if (!found) {
        a = 0;
        b = 1;
    }
    // A gradient whose opaque part is a single point would make an endless image; keep it finite.
    const float span = std::fabs(b - a) > 1e-3f ? b - a : 1.0f;
    // Opaque from 0.25 to 0.75 is a span of 0.5, so a screen 2400 high needs an image 4800 high.
    size_ = {ref.x + 10, ref.y / span};
    center_ = {0, ((a + b) * 0.5f - 0.5f) * size_.y};
    if (!image) return;
    if (auto* r = image->rectTransform()) {
        r->SetAnchoredPosition({0, size_.y});
        r->SetSizeDelta(size_);
    }
    std::vector<uint8_t> texels(100 * 4);
    for (int j = 0; j < 100; ++j) {
        // Dividing by 99 makes the 100 samples include both ends, 0 and 1.
        const Color c = gradient.Evaluate(j / 99.0f);
        // Texel 0 is the bottom of the image (time 0), rows run down the texture.
        uint8_t* p = &texels[(99 - j) * 4];
        // Rounds rather than truncates: 0.5 * 255 = 127.5 becomes 128.
        p[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
        p[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
        p[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
        p[3] = static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255));
    }
    image->texture = Texture::FromPixels("ui/swap-overlay", std::move(texels), 1, 100);
}

// Without an image there is nothing to wipe; the transition must still go on, or whoever waits on it
// would wait for ever.
static bool HasImage(const RawImage* image, TweenCase::Callback& onCompleted) {
    if (image && image->rectTransform()) return true;
    Log::Warning("[Swap Overlay]: the panel has no image; the transition completes at once.");
    if (onCompleted) onCompleted();
    return false;
}

void SwapOverlayPanel::Show(float duration, TweenCase::Callback onCompleted) {
    TweenExtensions::KillActive(tweenCase_);
    if (!HasImage(image, onCompleted)) return;
    image->rectTransform()->SetAnchoredPosition({0, size_.y});
    tweenCase_ =
        RectTransformTweenCases::DOAnchoredPosition(*image->rectTransform(), center_, duration, 0, true)
            ->SetEasing(Ease::Type::Linear)
            ->OnComplete(std::move(onCompleted));
}

void SwapOverlayPanel::Hide(float duration, TweenCase::Callback onCompleted) {
    TweenExtensions::KillActive(tweenCase_);
    if (!HasImage(image, onCompleted)) return;
    // Starts from the covering position even if Show was stopped part way.
    image->rectTransform()->SetAnchoredPosition(center_);
    tweenCase_ = RectTransformTweenCases::DOAnchoredPosition(*image->rectTransform(), Vector2{0, -size_.y},
                                                             duration, 0, true)
                     ->SetEasing(Ease::Type::Linear)
                     ->OnComplete(std::move(onCompleted));
}

void SwapOverlayPanel::Clear() {
    // The image stays where the stopped tween left it, and the canvas keeps its state.
    TweenExtensions::KillActive(tweenCase_);
}

void SwapOverlayPanel::SetState(bool state) {
    if (canvas_) canvas_->SetEnabled(state);
}

void SwapOverlayPanel::SetLoadingState(bool state) {
    if (loadingObject) loadingObject->SetActive(state);
}

}  // namespace Tallowick
