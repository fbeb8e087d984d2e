#include "ui/UIPage.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"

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

void UIPage::Unload() {
    DisableCanvas();
}

}  // namespace Tallowick
