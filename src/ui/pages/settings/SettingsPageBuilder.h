// Builds the settings page under the UI root, with its link addresses from content/links.json.
#pragma once

namespace Platform {
class GameObject;
}

namespace Tallowick {

class UISettings;

class SettingsPageBuilder {
public:
    static constexpr int SORTING_ORDER = 20;  // over the game page
    static UISettings* Build(Platform::GameObject& uiRoot);
};

}  // namespace Tallowick
