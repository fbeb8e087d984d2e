// The game scene's UI: the UI root with its page manager and the game page, handed to the level flow.
#pragma once

namespace Tallowick {

class UIGame;

class GameSceneUI {
public:
    // After the game controller was created and before its first frame: the page must be there when the
    // first level loads.
    static UIGame* Build();
};

}  // namespace Tallowick
