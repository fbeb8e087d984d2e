// Builds the game page's object tree under the UI root: what a scene editor would otherwise hold.
#pragma once

namespace Platform {
class GameObject;
}

namespace Tallowick {

class UIGame;

class GamePageBuilder {
public:
    // The page as a child of uiRoot; it is set up when the page manager initialises its pages.
    static UIGame* Build(Platform::GameObject& uiRoot);
};

}  // namespace Tallowick
