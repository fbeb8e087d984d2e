// The game scene's services start in their order around the level controller, and the UI takes its places.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/RaycastController.h"
#include "framework/pool/PoolManager.h"
#include "framework/tween/Tween.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/util/Log.h"
#include "powerups/PUController.h"
#include "skins/SkinsController.h"
#include "startup/AdServices.h"
#include "startup/GameSceneUI.h"
#include "startup/GameServices.h"
#include "ui/UIController.h"
#include "ui/game/UIGame.h"

using namespace Tallowick;

TEST(GameSceneStart, PageManagerThenSkinsAndPowerUpsThenLevelControllerThenPages) {
    // Held by pointer so that the test can destroy the app itself, between the two clean-up calls
    // at the end.
    auto app = std::make_unique<Platform::App>();
    Platform::LogCapture log;  // no save system here: the level controller says so
    std::vector<std::string> order;
    // Writes down what is already up at the moment of the call: a level database stands for the
    // level controller, an instance of UIController for the page manager. Comparing these lines
    // therefore checks the state at each step as well as the order.
    auto note = [&order](const char* step) {
        std::string line = step;
        line += LevelController::Database() ? ", level controller up" : ", level controller not yet";
        if (UIController::Instance()) line += ", page manager up";
        order.push_back(line);
    };
    GameSceneOptions o;
    GameSceneUI::AddTo(o);
    // The hooks AddTo has set are copied first, because each is then replaced by a wrapper that
    // calls the copy. Calling through the options instead would make a wrapper call itself.
    auto pageManager = o.initPageManager;
    auto pages = o.initAfterLevelController;
    auto skins = o.initBeforeLevelController;
    ASSERT_TRUE(pageManager && pages && skins);
    o.initPageManager = [&, pageManager](Platform::GameObject& root) {
        // Here the real step runs before the note, so the line already shows the page manager as
        // up. The other two wrappers take their note first and so record what was ready on entry.
        pageManager(root);
        note("page manager");
    };
    o.initBeforeLevelController = [&, skins](Platform::GameObject& root) {
        note("skins and power-ups");
        skins(root);
        EXPECT_NE(SkinsController::Instance(), nullptr);
    };
    o.initAfterLevelController = [&, pages](Platform::GameObject& root) {
        note("tutorials and pages");
        pages(root);
    };
    GameController* controller = GameController::Create(*app, std::move(o));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "page manager, level controller not yet, page manager up",
                         "skins and power-ups, level controller not yet, page manager up",
                         "tutorials and pages, level controller up, page manager up",
                     }));
    EXPECT_NE(UIController::GetPage<UIGame>(), nullptr);

    // The ad services go first, while the app still exists, then the app, and the registry's
    // teardown comes last.
    AdServices::Shutdown();
    app.reset();
    GameServices::Teardown();  // what the scene's last components left behind
}
