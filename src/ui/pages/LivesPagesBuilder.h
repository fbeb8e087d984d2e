// Builds, in canvas units of a 1080 x 1920 screen, the pages around a level: the main menu, the game-over
// page and the pause page with its quit popup, and the stage-replay popup on the game page.
#pragma once

namespace Platform {
class GameObject;
}

namespace Tallowick {

class ReplayPopupBehavior;
class UIGame;
class UIGameOver;
class UIMainMenu;
class UIPause;

class LivesPagesBuilder {
public:
    static UIMainMenu* BuildMainMenu(Platform::GameObject& uiRoot);
    static UIGameOver* BuildGameOver(Platform::GameObject& uiRoot);
    static UIPause* BuildPause(Platform::GameObject& uiRoot);
    // On its own canvas above the game page; the game page's replay button opens it.
    static ReplayPopupBehavior* BuildReplayPopup(Platform::GameObject& uiRoot, UIGame& gamePage);
};

}  // namespace Tallowick
