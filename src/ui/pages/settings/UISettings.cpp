/*
 * Sizes the settings panel to its visible rows, slides it in and out and wires the controls that
 * open and close it. PlayShowAnimation measures the rows first, then starts a slide and a
 * background fade side by side; the end of the fade, not of the slide, reports the page open, and
 * on the way out it runs onHidden. Both animations share slide_ and fade_, so each kills what
 * still runs before starting its own.
 */
#include "ui/pages/settings/UISettings.h"

#include <cmath>

#include "framework/audio/AudioController.h"
#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIController.h"
#include "ui/UIExtensions.h"
#include "ui/pages/settings/SettingsButtonBase.h"

namespace Tallowick {

using namespace Platform;

// Adds its listeners anew on each call, so it must run once per page: after a second run one press
// would ask to hide the page twice.
void UISettings::Init() {
    if (closeButton) closeButton->onClick.AddListener([this] { OnCloseButtonClicked(); });
    if (backgroundImage)
        UIExtensions::AddEvent(*backgroundImage, EventTriggerType::PointerDown,
                               [this](PointerEventData&) { OnBackgroundClicked(); });
}

void UISettings::RecalculatePanelSize() {
    if (!panelRectTransform || !contentRectTransform) return;
    // Starts from the content's own size delta, which is negative when the content is stretched
    // with margins, hence the absolute value: -150 with two rows of 120 gives 150 + 240 = 390.
    float h = std::fabs(contentRectTransform->sizeDelta().y);
    for (const auto& child : contentRectTransform->gameObject().children()) {
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        const auto* group = child->GetComponent<SettingsElementsGroup>();
        // A row that is a settings group counts when the group says it is active; other rows go by
        // their own active flag.
        if (!(group ? group->IsGroupActive() : child->activeSelf())) continue;
        // The row's own height, not what the list squeezed it to in a panel still too short.
        const auto* e = child->GetComponent<LayoutElement>();
        h += e && e->preferredHeight() > 0 ? e->preferredHeight() : rect->sizeDelta().y;
    }
    panelRectTransform->SetSizeDelta({panelRectTransform->sizeDelta().x, h});
}

void UISettings::PlayShowAnimation() {
    RecalculatePanelSize();
    TweenExtensions::KillActive(slide_);
    TweenExtensions::KillActive(fade_);
    if (panelRectTransform) {
        panelRectTransform->SetAnchoredPosition({0, -2000});
        slide_ = RectTransformTweenCases::DOAnchoredPosition(*panelRectTransform, Vector2{0, 0}, SLIDE_DURATION)
                     ->SetEasing(Ease::Type::SineOut);
    }
    // With no background there is no fade to wait for, so the page counts as opened at once, while
    // the slide still runs.
    if (!backgroundImage) {
        UIController::OnPageOpened(this);
        return;
    }
    backgroundImage->SetAlpha(0);
    fade_ = GraphicTweenCases::DOFade(*backgroundImage, BACKGROUND_ALPHA, SLIDE_DURATION)->OnComplete([this] {
        UIController::OnPageOpened(this);
    });
}

void UISettings::PlayHideAnimation(TweenCase::Callback onHidden) {
    TweenExtensions::KillActive(slide_);
    TweenExtensions::KillActive(fade_);
    if (panelRectTransform)
        slide_ = RectTransformTweenCases::DOAnchoredPosition(*panelRectTransform, Vector2{0, -2000}, SLIDE_DURATION)
                     ->SetEasing(Ease::Type::SineIn);
    if (!backgroundImage) {
        onHidden();
        return;
    }
    fade_ = GraphicTweenCases::DOFade(*backgroundImage, 0, SLIDE_DURATION)->OnComplete(std::move(onHidden));
}

void UISettings::OnCloseButtonClicked() {
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    UIController::HidePage<UISettings>();
}

void UISettings::OnBackgroundClicked() { UIController::HidePage<UISettings>(); }

void SettingsPanelButton::Awake() {
    button_ = gameObject().GetComponent<Platform::Button>();
    if (button_) button_->onClick.AddListener([this] { OnClick(); });
}

void SettingsPanelButton::OnClick() {
    UIController::ShowPage<UISettings>();
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
}

}  // namespace Tallowick
