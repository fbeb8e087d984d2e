// A small page that shows off the UI toolkit over the test board: a title bar, buttons, a scroll list, a
// popup and a system message (`tallowick --ui-demo`).
#pragma once

namespace Platform {
class TextureLibrary;
class GameObject;
}  // namespace Platform

namespace Tallowick {

class UIGame;

class UiDemoScene {
public:
    // The game page's hidden parts in turn over the running level (`--ui-demo=game`): the no-moves card
    // from 3 s (the loading screen is up for the first two), a stage cover from 4 s that swaps nothing.
    static void PlayGamePageMoments(UIGame& page);
    // openPopup: open the settings popup at once (for screenshots of it).
    static Platform::GameObject* Build(Platform::TextureLibrary& textures, bool openPopup);
};

}  // namespace Tallowick
