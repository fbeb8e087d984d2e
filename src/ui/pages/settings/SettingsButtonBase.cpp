/*
 * Wires each settings button's click to its OnClick as it wakes, opens the links, and tells
 * whether a row still has a button to show.
 */
#include "ui/pages/settings/SettingsButtonBase.h"

#include "framework/audio/AudioController.h"
#include "platform/core/GameObject.h"
#include "platform/device/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Tallowick {

namespace {
void Click() { AudioController::PlaySound(AudioController::AudioClips().buttonSound); }
}  // namespace

void SettingsButtonBase::Awake() {
    rect_ = gameObject().GetComponent<Platform::RectTransform>();
    button_ = gameObject().GetComponent<Platform::Button>();
    if (button_) button_->onClick.AddListener([this] { OnClick(); });
    // Runs last, so a subclass's Init can already use the rectangle and the button.
    Init();
}

void SettingsLinkButton::OnClick() {
    Platform::LinkOpener::Open(url);
    Click();
}

void SettingsPrivacyButton::OnClick() {
    if (url.empty()) return;
    Platform::LinkOpener::Open(url);
    Click();
}

void SettingsTermsButton::OnClick() {
    if (url.empty()) return;
    Platform::LinkOpener::Open(url);
    Click();
}

bool SettingsElementsGroup::IsGroupActive() const {
    // Looks at each child's own flag, so a group inside a hidden page still counts when one of its
    // buttons is switched on.
    for (const auto& child : gameObject().children())
        if (child->activeSelf()) return true;
    return false;
}

}  // namespace Tallowick
