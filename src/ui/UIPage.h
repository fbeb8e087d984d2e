// Base of every page: a full-screen canvas under the UI root that the page manager shows, hides and looks up
// by its type.
#pragma once

#include <cstdint>
#include <string>

#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"

namespace Platform {
class Canvas;
class GraphicRaycaster;
}  // namespace Platform

namespace Tallowick {

class UIPage : public Platform::Component {
public:
    // Once, from UIController::InitPages, just before the page is hidden for the first time.
    virtual void Init() = 0;
    // Sets the start state of its animated parts at once and starts them; may report OnPageOpened.
    virtual void PlayShowAnimation() = 0;
    // Runs onHidden when its animation is over (at once is fine); the base then reports the close.
    virtual void PlayHideAnimation(TweenCase::Callback onHidden) = 0;
    virtual void Unload();
    // The name the replay transcript gives the page ("page-shown game").
    virtual std::string PageName() const { return defaultName_; }

    // How the page manager shows and hides a page. A hide ends with the close reported once; a completion
    // that comes late (the page was closed another way, shown or hidden again since) is ignored.
    void Show();
    void Hide();

    void CacheComponents();
    void EnableCanvas();
    void DisableCanvas();

    bool IsPageDisplayed() const { return isPageDisplayed_; }
    void SetPageDisplayed(bool on) { isPageDisplayed_ = on; }
    Platform::Canvas* Canvas() const { return canvas_; }
    Platform::GraphicRaycaster* GraphicRaycaster() const { return graphicRaycaster_; }
    const std::string& defaultName() const { return defaultName_; }

private:
    bool isPageDisplayed_ = false;
    uint64_t hideSerial_ = 0;  // which hide a completion belongs to
    Platform::Canvas* canvas_ = nullptr;
    Platform::GraphicRaycaster* graphicRaycaster_ = nullptr;
    std::string defaultName_;
};

}  // namespace Tallowick
