// The cover between two stages: fades in over the whole screen, runs the swap while the board is hidden,
// holds a moment and fades out again.
#pragma once

#include <functional>

#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"

namespace Platform {
class Canvas;
class CanvasGroup;
}

namespace Tallowick {

class StageCompletePopup : public Platform::Component {
public:
    static constexpr float FADE_IN_DURATION = 0.35f;
    static constexpr float HOLD_DURATION = 0.2f;
    static constexpr float FADE_OUT_DURATION = 0.35f;
    // While the screen is fully covered the board is not drawn but made ready; it shows again on the first
    // frame of the fade-out.
    static constexpr float UNCOVER_AT = 1e-4f;

    Platform::CanvasGroup* canvasGroup = nullptr;
    // Keeps the cover hidden until its first showing while it is drawn ahead; nullptr: none.
    Platform::Canvas* canvas = nullptr;

    // Activates the cover and starts its fade; onMaxFade runs once the screen is fully covered.
    void Show(std::function<void()> onMaxFade);
    // The two points of the fade: fully covered, and gone again.
    void OnMaxFade();
    void OnFadeDone();

    bool IsPlaying() const { return playing_; }
    // Up on the screen: shown and not put away.
    bool IsShown() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::function<void()> onMaxFade_;
    TweenCaseRef fadeCase_;
    void SetCovering(bool on);

    bool playing_ = false;
    bool covering_ = false;
};

}  // namespace Tallowick
