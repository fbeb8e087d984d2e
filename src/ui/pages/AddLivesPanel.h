// The popup that offers a life for watching a video. It reports true to whoever opened it only when the
// video was watched to the end (and the life granted); closing it, or a video that did not play, reports
// false. Opening it while it is open changes nothing.
#pragma once

#include <functional>
#include <string>

#include "economy/LivesDisplays.h"
#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "ui/IPopupWindow.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class AddLivesPanel : public Platform::Component, public ILivesPanel, public IPopupWindow {
public:
    static constexpr float ANIMATION_DURATION = 0.3f;

    Platform::RectTransform* panel = nullptr;
    Platform::Vector2 hidePos{0, -2000};
    Platform::Image* backgroundImage = nullptr;
    Platform::Button* button = nullptr;
    Platform::Button* closeButton = nullptr;
    Platform::Text* livesAmountText = nullptr;
    Platform::Text* timeText = nullptr;
    Platform::Text* messageText = nullptr;

    void Init();
    void Show(std::function<void(bool)> onPanelClosed = {});
    void Hide();
    void OnButtonClick();
    void SetLivesCount(int count) override;
    void SetTime(const std::string& text) override;

    bool IsOpened() const override { return isOpened_; }
    const char* PopupName() const override { return "addlives"; }
    static bool IsPanelOpened();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Report(bool success);
    Platform::Vector2 showPos_{};
    Platform::Color backColor_{};
    bool isOpened_ = false;
    bool waitingForVideo_ = false;
    std::function<void(bool)> onPanelClosed_;
    TweenCaseRef moveCase_, fadeCase_;
};

}  // namespace Tallowick
