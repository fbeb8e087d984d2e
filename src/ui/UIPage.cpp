/*
 * Switches a page's canvas and runs its show and hide animations. Each Show or Hide raises a
 * serial, and a hide's completion reaches UIController only while the serial it took is still
 * current.
 */
#include "ui/UIPage.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "ui/UIController.h"

namespace Tallowick {

void UIPage::CacheComponents() {
    defaultName_ = gameObject().name();
    canvas_ = gameObject().GetComponent<Platform::Canvas>();
    graphicRaycaster_ = gameObject().GetComponent<Platform::GraphicRaycaster>();
}

void UIPage::EnableCanvas() {
    isPageDisplayed_ = true;
    if (canvas_) canvas_->SetEnabled(true);
}

void UIPage::DisableCanvas() {
    isPageDisplayed_ = false;
    if (canvas_) canvas_->SetEnabled(false);
}

void UIPage::Show() {
    // Outdates a hide still running: if it took 5, this makes 6 and its completion is dropped.
    ++hideSerial_;
    PlayShowAnimation();
}

void UIPage::Hide() {
    const uint64_t serial = ++hideSerial_;
    // The animation may end after the page is destroyed.
    Platform::Handle<UIPage> self(this);
    PlayHideAnimation([self, serial] {
        UIPage* page = self.Get();
        if (!page || page->hideSerial_ != serial || !page->IsPageDisplayed()) return;
        ++page->hideSerial_;  // reported once
        UIController::OnPageClosed(page);
    });
}

void UIPage::Unload() {
    DisableCanvas();
}

}  // namespace Tallowick
