// The game scene's UI: the UI root with its page manager, the game page (handed to the level flow) and the
// settings page.
#pragma once

namespace Tallowick {

class UIGame;
struct GameSceneOptions;

class GameSceneUI {
public:
    // Puts the UI's steps into the game scene's start-up order: the page manager before the level
    // controller, the pages' Init and the tutorials after it.
    static void AddTo(GameSceneOptions& options);
    // The UI root, the game page and the page manager; the page goes to the level flow.
    static UIGame* BuildPageManager();
    static void InitPages();
    // Both at once, for a scene started without them.
    static UIGame* Build();
    // Opens the settings page once the loading screen has gone (`--ui-demo=settings`).
    static void OpenSettingsSoon();
    // The skin store over the game once the loading screen has gone (`--ui-demo=store`), and then its
    // coins-for-a-video button pressed (`--ui-demo=ad`).
    static void OpenStoreSoon(bool watchVideo = false);
};

}  // namespace Tallowick
