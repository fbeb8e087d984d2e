// A small page that shows off the UI toolkit over the test board: a title bar, buttons, a scroll list, a
// popup and a system message (`tallowick --ui-demo`).
#pragma once

namespace Platform {
class TextureLibrary;
class GameObject;
}  // namespace Platform

namespace Tallowick {

class UiDemoScene {
public:
    // openPopup: open the settings popup at once (for screenshots of it).
    static Platform::GameObject* Build(Platform::TextureLibrary& textures, bool openPopup);
};

}  // namespace Tallowick
