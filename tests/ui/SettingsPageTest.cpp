// The settings page: switches on the audio and vibration services, the link buttons, the panel height,
// closing; and which addresses the link opener lets out.
#include <gtest/gtest.h>

#include "../platform/ui/UiFixture.h"
#include "framework/audio/AudioController.h"
#include "framework/haptic/Haptic.h"
#include "platform/core/GameObject.h"
#include "platform/device/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "ui/NotchSaveArea.h"
#include "ui/UIController.h"
#include "ui/pages/settings/SettingsButtonBase.h"
#include "ui/pages/settings/SettingsPageBuilder.h"
#include "ui/pages/settings/SettingsToggleButtons.h"
#include "ui/pages/settings/UISettings.h"

namespace UiTesting {

using namespace Tallowick;

// Each address is checked twice over: by what Open returns, and by whether it reached the handler.
// The nine cases split into three that pass and six that are refused.
TEST(LinkOpenerTest, OnlyWebAndStoreAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://tallowick.example.com/privacy", true},
        {"HTTP://example.com", true},
        {"market://details?id=game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},  // a space could split the address on the way out
        {"https:example.com", false},
        {"", false},
        {"tallowick", false},
    };
    std::vector<std::string> opened;
    // Takes the place of the real opener and reports success, so a true from Open means the
    // address passed the filter. It holds a reference to the local list and must be removed before
    // the test returns.
    LinkOpener::SetHandler([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    LogCapture log;
    for (auto [url, allowed] : cases) EXPECT_EQ(LinkOpener::Open(url), allowed) << url;
    EXPECT_EQ(opened.size(), 3u);
    // One warning for each refused address, the empty one included: 9 cases - 3 opened = 6.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    LinkOpener::SetHandler(nullptr);
}

class SettingsPageTest : public UiFixture {
protected:
    // The services are static and outlive a test, so page and notch state is reset before anything
    // is built. The page is built under the canvas before the UI controller is initialised and
    // sets up its pages.
    void SetUp() override {
        UiFixture::SetUp();
        UIController::Reset();
        NotchSaveArea::Reset();
        LinkOpener::SetHandler([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
        // Static, so the address handed to the controller stays valid after this function returns.
        static const AudioClips clips;
        AudioController::Init(&clips, 2);
        // Records clip names in play order; tests clear the list just before the step they
        // measure.
        AudioController::SoundPlayed().Add([this](const AudioClip& c) { sounds.push_back(c.name); });
        Haptic::SetWrapper(std::make_unique<RecordingHapticWrapper>());
        Haptic::Init();
        root = MakeCanvas("UI");
        root->AddComponent<CanvasScaler>();
        page = SettingsPageBuilder::Build(*root);
        auto* ui = root->AddComponent<UIController>();
        ui->Init();
        ui->InitPages();
        Frames(2);
    }
    // The link handler captures this fixture, so it is removed here, before the object is
    // destroyed.
    void TearDown() override {
        UIController::Reset();
        NotchSaveArea::Reset();
        AudioController::Reset();
        Haptic::Reset();
        LinkOpener::SetHandler(nullptr);
        UiFixture::TearDown();
    }
    // Null both when no child has that name and when the child lacks the component, so callers
    // assert on the result before using it.
    template <class T>
    T* Find(const char* name) const {
        GameObject* o = page->gameObject().FindChild(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    GameObject* root = nullptr;
    UISettings* page = nullptr;
    // GoogleTest makes a new fixture object for each test, so both lists start empty.
    std::vector<std::string> opened, sounds;
};

TEST_F(SettingsPageTest, SwitchesFollowTheServicesBothWays) {
    auto* sound = Find<SettingsSoundToggleButton>("Sound");
    auto* music = Find<SettingsSoundToggleButton>("Music");
    auto* vibration = Find<SettingsHapticToggleButton>("Vibration");
    ASSERT_TRUE(sound && music && vibration);
    EXPECT_TRUE(sound->isActive());
    EXPECT_FALSE(vibration->isActive()) << "vibration starts off";
    EXPECT_EQ(sound->imageRef->sprite().texture, sound->activeSprite.texture);

    // The tap goes through to the service: the music volume drops to 0 while the sound channel,
    // and with it the click, stays on.
    music->OnClick();
    EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0.0f);
    EXPECT_TRUE(sound->isActive()) << "one channel only";
    EXPECT_EQ(music->imageRef->sprite().texture, music->disableSprite.texture);
    AudioController::SetVolume(AudioType::Music, 1);  // changed elsewhere
    EXPECT_TRUE(music->isActive());

    vibration->OnClick();
    EXPECT_TRUE(Haptic::IsActive());
    EXPECT_TRUE(vibration->isActive());
    // Two taps, two clicks: music and vibration. Setting the music volume from code moved the
    // switch without a click.
    EXPECT_EQ(sounds, (std::vector<std::string>{"buttonSound", "buttonSound"}));

    // A universal switch with music on and sound off shows off; a tap turns both on.
    SettingsSoundToggleButton* all = root->AddComponent<SettingsSoundToggleButton>();
    all->universal = true;
    all->Init();
    AudioController::SetVolume(AudioType::Sound, 0);
    EXPECT_FALSE(all->GetState());
    // Called by hand with the volume just set, so the switch has seen the change before the tap.
    all->OnVolumeChanged(AudioType::Sound, 0);
    all->OnClick();
    EXPECT_TRUE(AudioController::IsAudioTypeActive(AudioType::Sound));
    EXPECT_TRUE(AudioController::IsAudioTypeActive(AudioType::Music));
}

TEST_F(SettingsPageTest, LinksOpenTheirAddressAndAButtonWithoutOneStaysQuiet) {
    auto* privacy = Find<SettingsPrivacyButton>("Privacy");
    auto* other = Find<SettingsLinkButton>("Website");
    ASSERT_TRUE(privacy && other);
    privacy->OnClick();
    // Fatal on failure, because the next line indexes the list.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], privacy->url);
    privacy->url.clear();
    other->url.clear();
    // Drops the click of the first tap, so the count below covers only the two taps without an
    // address.
    sounds.clear();
    privacy->OnClick();
    other->OnClick();  // the generic link always clicks
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(sounds, (std::vector<std::string>{"buttonSound"}));
}

TEST_F(SettingsPageTest, ThePanelIsAsTallAsTheRowsThatShowAndTheBackgroundClosesSilently) {
    page->RecalculatePanelSize();
    const float full = page->panelRectTransform->sizeDelta().y;
    GameObject* links = page->gameObject().FindChild("Links");
    // Only the buttons are switched off; the group object itself stays active, yet its row must no
    // longer add height.
    for (auto& b : links->children()) b->SetActive(false);  // an empty group counts for nothing
    page->RecalculatePanelSize();
    const float withoutLinks = page->panelRectTransform->sizeDelta().y;
    EXPECT_FLOAT_EQ(full - withoutLinks, 170.0f);
    page->gameObject().FindChild("Vibration")->SetActive(false);
    page->RecalculatePanelSize();
    // Measured from the height without links, so the two reductions add up: with both rows gone
    // the panel is 340 shorter than at first.
    EXPECT_FLOAT_EQ(withoutLinks - page->panelRectTransform->sizeDelta().y, 170.0f);

    UIController::ShowPage<UISettings>();
    // Gives the fade time to finish; the alpha is compared with its final value.
    Frames(30);
    EXPECT_TRUE(page->IsPageDisplayed());
    EXPECT_NEAR(page->backgroundImage->color().a, UISettings::BACKGROUND_ALPHA, 1e-3f);
    // Anything heard while the page opened is dropped, so the list shows only what closing plays.
    sounds.clear();
    page->OnBackgroundClicked();
    Frames(30);
    EXPECT_FALSE(page->IsPageDisplayed());
    EXPECT_TRUE(sounds.empty());
}

}  // namespace UiTesting
