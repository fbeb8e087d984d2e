// The game scene's UI: the UI root with its page manager, the game page (handed to the level flow) and the
// settings page.
#pragma once

namespace Tallowick {

class UIGame;

class GameSceneUI {
public:
    // After the game controller was created and before its first frame: the page must be there when the
    // first level loads.
    static UIGame* Build();
    // Opens the settings page once the loading screen has gone (`--ui-demo=settings`).
    static void OpenSettingsSoon();
};

}  // namespace Tallowick
