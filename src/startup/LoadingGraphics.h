// The loading screen: background, the game's icon and the loading text, drawn above everything until the
// loader finishes, then faded out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/tween/TweenRef.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "startup/GameLoading.h"

namespace Platform {
class Renderer;
}

namespace Tallowick {

class LoadingGraphics : public Platform::Component {
public:
    static constexpr float FADE_DURATION = 0.6f;
    // Aspect ratio above which the screen is scaled to its height rather than its width.
    static constexpr float MATCH_HEIGHT_ASPECT = 0.5625f;

    const std::string& text() const { return text_; }
    // The start-up failure on screen, empty while loading goes well.
    const std::string& failure() const { return failure_; }
    std::size_t failureLines() const { return errorLines_.size(); }
    float textAlpha() const { return textAlpha_; }
    float backgroundAlpha() const { return backgroundAlpha_; }
    float iconAlpha() const { return iconAlpha_; }
    // The scale from the 1080 x 1920 reference layout to a screen of this size.
    static float ScaleFor(int width, int height);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetText(const std::string& text);
    void ShowFailure(const std::string& message);
    void OnLoadingFinished();
    void Draw(Platform::Renderer& renderer);
    void SetCovering(bool on);
    // The text's picture, made when first drawn; false when there is none to draw.
    bool MakeTextSprite();

    std::string text_;
    Platform::Sprite textSprite_;
    bool textPending_ = false;
    std::string failure_;
    std::vector<Platform::Sprite> errorLines_;
    float errorLineHeight_ = 0;
    struct Band {
        uint32_t rgb;
        int top, height;  // rows from the top
    };
    void MakeBands(int height);
    std::vector<Band> bands_;
    int bandsHeight_ = 0;
    Platform::Sprite icon_;
    float textAlpha_ = 1;
    float backgroundAlpha_ = 1;
    float iconAlpha_ = 1;
    bool fading_ = false;
    bool covering_ = false;
    int passId_ = 0;
    LoadingCallback::Token loadingToken_ = 0;
    SimpleCallback::Token finishedToken_ = 0;
    MulticastCallback<const std::string&>::Token failedToken_ = 0;
};

}  // namespace Tallowick
