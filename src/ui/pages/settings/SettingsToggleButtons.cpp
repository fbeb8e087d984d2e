/*
 * Keeps the sound and vibration switches in step with the audio and haptic settings. A click only
 * changes the setting; the picture is redrawn when the change event comes back, so a change made
 * elsewhere shows as well. Both kinds listen only while enabled, and a zero token means not
 * subscribed.
 */
#include "ui/pages/settings/SettingsToggleButtons.h"

#include "framework/haptic/Haptic.h"
#include "platform/ui/Image.h"

namespace Tallowick {

namespace {
void Click() { AudioController::PlaySound(AudioController::AudioClips().buttonSound); }
}  // namespace

void SettingsSoundToggleButton::Init() {
    availableAudioTypes_.clear();
    if (universal) availableAudioTypes_ = {AudioType::Music, AudioType::Sound};
    else availableAudioTypes_ = {type};
}

void SettingsSoundToggleButton::OnEnable() {
    // Changes made while the switch was disabled went unheard, so the state is read afresh before
    // drawing.
    isActive_ = GetState();
    Redraw();
    if (token_ == 0)
        token_ = AudioController::VolumeChanged().Add([this](AudioType t, float v) { OnVolumeChanged(t, v); });
}

void SettingsSoundToggleButton::OnDisable() {
    if (token_) AudioController::VolumeChanged().Remove(token_);
    token_ = 0;
}

bool SettingsSoundToggleButton::GetState() const {
    if (!universal) return AudioController::IsAudioTypeActive(type);
    // On only if every listed type is: with music on and sound off the switch shows off, and a
    // click then turns both on.
    for (AudioType t : availableAudioTypes_)
        if (!AudioController::IsAudioTypeActive(t)) return false;
    return true;
}

void SettingsSoundToggleButton::SetState(bool state) {
    // Worked out before the loop, because OnVolumeChanged may rewrite isActive_ after the first
    // type while the second is still to be set.
    const float volume = state ? 1.0f : 0.0f;
    if (!universal) {
        AudioController::SetVolume(type, volume);
        return;
    }
    for (AudioType t : availableAudioTypes_) AudioController::SetVolume(t, volume);
}

void SettingsSoundToggleButton::OnClick() {
    isActive_ = !isActive_;
    SetState(isActive_);
    Click();
}

void SettingsSoundToggleButton::OnVolumeChanged(AudioType audioType, float) {
    if (!universal && audioType != type) return;
    isActive_ = GetState();
    Redraw();
}

void SettingsSoundToggleButton::Redraw() {
    if (imageRef) imageRef->SetSprite(isActive_ ? activeSprite : disableSprite);
}

void SettingsHapticToggleButton::OnEnable() {
    isActive_ = Haptic::IsActive();
    Redraw();
    if (token_ == 0) token_ = Haptic::StateChanged().Add([this](bool v) { OnStateChanged(v); });
}

void SettingsHapticToggleButton::OnDisable() {
    if (token_) Haptic::StateChanged().Remove(token_);
    token_ = 0;
}

void SettingsHapticToggleButton::OnClick() {
    // isActive_ is not flipped here; OnStateChanged takes the new value from the event.
    Haptic::SetActive(!isActive_);
    Click();
}

void SettingsHapticToggleButton::OnStateChanged(bool value) {
    isActive_ = value;
    Redraw();
}

void SettingsHapticToggleButton::Redraw() {
    if (imageRef) imageRef->SetSprite(isActive_ ? activeSprite : disableSprite);
}

}  // namespace Tallowick
