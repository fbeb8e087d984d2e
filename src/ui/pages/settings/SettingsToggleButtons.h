// The settings page's switches: sound and music (one channel, or all at once when universal) and
// vibration. They follow changes made elsewhere while they show.
#pragma once

#include <vector>

#include "framework/audio/AudioController.h"
#include "platform/render/Sprite.h"
#include "ui/pages/settings/SettingsButtonBase.h"

namespace Platform {
class Image;
}

namespace Tallowick {

class SettingsSoundToggleButton : public SettingsButtonBase {
public:
    bool universal = false;
    AudioType type = AudioType::Sound;
    Platform::Image* imageRef = nullptr;
    Platform::Sprite activeSprite;
    Platform::Sprite disableSprite;

    void Init() override;
    void OnClick() override;
    bool GetState() const;
    void SetState(bool state);
    void Redraw();
    void OnVolumeChanged(AudioType audioType, float volume);
    bool isActive() const { return isActive_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { OnEnable(); }  // the builder sets the image after the first OnEnable

private:
    bool isActive_ = false;
    std::vector<AudioType> availableAudioTypes_;
    MulticastCallback<AudioType, float>::Token token_ = 0;
};

class SettingsHapticToggleButton : public SettingsButtonBase {
public:
    Platform::Image* imageRef = nullptr;
    Platform::Sprite activeSprite;
    Platform::Sprite disableSprite;

    void Init() override {}
    void OnClick() override;
    void Redraw();
    void OnStateChanged(bool value);
    bool isActive() const { return isActive_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { OnEnable(); }

private:
    bool isActive_ = false;
    MulticastCallback<bool>::Token token_ = 0;
};

}  // namespace Tallowick
