// Every button of the settings page: it takes its own rectangle and button when made and routes the click
// to OnClick. The link buttons live here too, since they differ only in when they give up.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Platform {
class Button;
class RectTransform;
}  // namespace Platform

namespace Tallowick {

class SettingsButtonBase : public Platform::Component {
public:
    virtual void Init() = 0;
    virtual void OnClick() = 0;
    Platform::RectTransform* RectTransform() const { return rect_; }
    Platform::Button* Button() const { return button_; }

protected:
    void Awake() override;

private:
    Platform::RectTransform* rect_ = nullptr;
    Platform::Button* button_ = nullptr;
};

// Opens its address and always plays the click.
class SettingsLinkButton : public SettingsButtonBase {
public:
    std::string url;
    void Init() override {}
    void OnClick() override;
};

// Privacy and terms buttons do nothing at all without an address.
class SettingsPrivacyButton : public SettingsButtonBase {
public:
    std::string url;
    void Init() override {}
    void OnClick() override;
};

class SettingsTermsButton : public SettingsButtonBase {
public:
    std::string url;
    void Init() override {}
    void OnClick() override;
};

// A row holding several buttons counts while any of them shows.
class SettingsElementsGroup : public Platform::Component {
public:
    bool IsGroupActive() const;
};

}  // namespace Tallowick
