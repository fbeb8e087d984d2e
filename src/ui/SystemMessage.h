// The toast banner near the top of the screen on its own top-most canvas: ShowMessage shows a text and fades
// it out after a while, or at once when the banner is tapped.
#pragma once

#include <string>

#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class SystemMessage : public Platform::Component {
public:
    static constexpr float FADE_DURATION = 0.5f;
    static constexpr float TAP_FADE_DURATION = 0.3f;

    // Builds the message canvas in code under the given name.
    static SystemMessage* CreateObject(const std::string& name);
    static void ShowMessage(const std::string& message, float duration);
    static SystemMessage* Instance() { return floatingMessage_.Get(); }

    void SetData(Platform::RectTransform* panelRectTransform, Platform::Text* messageText);
    void OnPanelClick();

    const std::string& message() const;
    // The banner is up (fading counts).
    bool isShown() const;
    Platform::CanvasGroup* panelCanvasGroup() const { return panelCanvasGroup_; }
    Platform::RectTransform* panel() const { return panelRectTransform_; }
    Platform::Text* messageText() const { return messageText_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Setup();
    void FadeOut(float duration);

    static inline Platform::Handle<SystemMessage> floatingMessage_{};
    Platform::RectTransform* panelRectTransform_ = nullptr;
    Platform::Text* messageText_ = nullptr;
    Platform::CanvasGroup* panelCanvasGroup_ = nullptr;
    TweenCaseRef animationTweenCase_;
    bool setUp_ = false;
    bool inert_ = false;
};

}  // namespace Tallowick
