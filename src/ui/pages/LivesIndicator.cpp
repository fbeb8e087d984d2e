/*
 * Keeps a lives badge registered with LivesManager while it is enabled and turns what it is told
 * into text, a plus button and a text layout. Init has to come first: the count, the wait and the
 * full text are ignored until it has stored the data, while SetInfinite works without it. Show and
 * Hide share one fade reference, so starting either ends the other's fade.
 */
#include "ui/pages/LivesIndicator.h"

#include <fmt/format.h>

#include "economy/LivesManager.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/tween/UITweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/pages/AddLivesPanel.h"

namespace Tallowick {

using namespace Platform;

void LivesIndicator::Start() {
    started_ = true;
    LivesManager::AddIndicator(this);
}
void LivesIndicator::OnEnable() {
    // The first enable comes before Start and is skipped here; Start makes that registration, and
    // later enables make their own.
    if (started_) LivesManager::AddIndicator(this);
}
void LivesIndicator::OnDisable() {
    LivesManager::RemoveIndicator(this);
}
void LivesIndicator::OnDestroy() {
    LivesManager::RemoveIndicator(this);
    TweenExtensions::KillActive(fadeCase_);
}

void LivesIndicator::Init(const LivesData& data) {
    // Only the address is kept, so the data must outlive its use here.
    data_ = &data;
    if (addButton) {
        addButton->gameObject().SetActive(addLivesPanel != nullptr);
        if (addLivesPanel && !clickWired_) {
            clickWired_ = true;  // registered again on every enable; one click handler for good
            addButton->onClick.AddListener([this] {
                if (addLivesPanel) addLivesPanel->Show();
            });
        }
    }
    isInitialised_ = true;
}

void LivesIndicator::SetLivesCount(int count) {
    if (!isInitialised_) return;
    if (livesCountText) livesCountText->SetText(fmt::format("{}", count));
    // Only an exact match counts as full: 5 of 5 hides the plus and shows the full text, 4 of 5
    // brings the plus back if there is a popup.
    const bool full = count == data_->maxLivesCount;
    if (addButton) addButton->gameObject().SetActive(!full && addLivesPanel != nullptr);
    if (full) FullText();
}

void LivesIndicator::SetInfinite(bool infinite) {
    if (infinityImage) infinityImage->SetActive(infinite);
    if (livesCountText) livesCountText->gameObject().SetActive(!infinite);
}

void LivesIndicator::SetDuration(int64_t seconds) {
    if (!isInitialised_) return;
    if (durationText) durationText->SetText(data_->FormatRemaining(seconds));
    // The width follows the plus as SetLivesCount last left it.
    SetTextSize(!addButton || !addButton->gameObject().activeSelf());
}

void LivesIndicator::FullText() {
    if (!isInitialised_) return;
    if (durationText) durationText->SetText(data_->fullText);
    SetTextSize(true);
}

void LivesIndicator::SetTextSize(bool fullPanel) {
    if (!durationText) return;
    RectTransform* r = durationText->gameObject().GetComponent<RectTransform>();
    if (!r) return;
    // Room for the plus on the right while it shows.
    const float left = fullPanel ? 70.0f : 95.0f;
    const float right = fullPanel ? 38.0f : 100.0f;
    // With anchors stretched across the badge, 70 and 38 give a width 108 under the badge's,
    // shifted 16 right; 95 and 100 give 195 under, shifted 2.5 left.
    r->SetSizeDelta({-(left + right), r->sizeDelta().y});
    r->SetAnchoredPosition({(left - right) / 2, r->anchoredPosition().y});
}

void LivesIndicator::Show() {
    if (!canvasGroup) return;
    TweenExtensions::KillActive(fadeCase_);
    canvasGroup->SetAlpha(0);
    fadeCase_ = UITweenCases::DOFade(*canvasGroup, 1, 0.3f);
}

void LivesIndicator::Hide() {
    if (!canvasGroup) return;
    TweenExtensions::KillActive(fadeCase_);
    fadeCase_ = UITweenCases::DOFade(*canvasGroup, 0, 0.3f);
}

}  // namespace Tallowick
