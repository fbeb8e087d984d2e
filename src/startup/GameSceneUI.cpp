// Builds the UI root of the game scene and wires the game page to the level flow.
#include "startup/GameSceneUI.h"

#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "tutorials/TutorialSetup.h"
#include "ui/UIController.h"
#include "ui/game/GamePageBuilder.h"
#include "ui/game/UIGame.h"

namespace Tallowick {

using namespace Platform;

UIGame* GameSceneUI::Build() {
    GameObject* uiRoot = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});
    UIGame* page = GamePageBuilder::Build(*uiRoot);

    auto* ui = uiRoot->AddComponent<UIController>();
    ui->Init();
    ui->InitPages();
    LevelController::SetGamePage(page);
    TutorialSetup::Build(page);
    return page;
}

}  // namespace Tallowick
