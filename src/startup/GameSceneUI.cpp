// Builds the UI root of the game scene and wires the game page to the level flow.
#include "startup/GameSceneUI.h"

#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIController.h"
#include "ui/game/GamePageBuilder.h"
#include "ui/game/UIGame.h"

namespace Tallowick {

using namespace Platform;

void GameSceneUI::AddTo(GameSceneOptions& options) {
    options.initPageManager = [](GameObject&) { BuildPageManager(); };
    options.initAfterLevelController = [](GameObject&) { InitPages(); };
}

UIGame* GameSceneUI::BuildPageManager() {
    GameObject* uiRoot = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});
    UIGame* page = GamePageBuilder::Build(*uiRoot);
    uiRoot->AddComponent<UIController>()->Init();
    LevelController::SetGamePage(page);
    return page;
}

void GameSceneUI::InitPages() {
    if (UIController* ui = UIController::Instance()) ui->InitPages();
}

UIGame* GameSceneUI::Build() {
    UIGame* page = BuildPageManager();
    InitPages();
    return page;
}

}  // namespace Tallowick
