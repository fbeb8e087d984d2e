// Builds the UI root of the game scene, the power-ups and the end page, and wires them to the level flow.
#include "startup/GameSceneUI.h"

#include "economy/FloatingCloud.h"
#include "framework/content/Content.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "powerups/PUController.h"
#include "skins/BoardSkins.h"
#include "skins/SkinsController.h"
#include "skins/store/SkinStoreController.h"
#include "startup/AdServices.h"
#include "tutorials/TutorialSetup.h"
#include "ui/UIController.h"
#include "ui/game/GamePageArt.h"
#include "ui/game/GamePageBuilder.h"
#include "ui/game/UIGame.h"
#include "framework/tween/Tween.h"
#include "ui/pages/UIComplete.h"
#include "ui/pages/UICompleteBuilder.h"
#include "ui/pages/settings/SettingsPageBuilder.h"
#include "ui/pages/settings/UISettings.h"
#include "ui/pages/store/UISkinStore.h"

namespace Tallowick {

using namespace Platform;

void GameSceneUI::AddTo(GameSceneOptions& options) {
    options.initPageManager = [](GameObject&) { BuildPageManager(); };
    options.initBeforeLevelController = [](GameObject&) {
        BoardSkins::Init();
        if (SkinsController* skins = SkinsController::Instance())
            SkinStoreController::Init(*skins, SkinStoreDatabase::Load());
        AdServices::Start();
    };
    options.initAfterLevelController = [](GameObject&) { InitPages(); };
}

UIGame* GameSceneUI::BuildPageManager() {
    GameObject* uiRoot = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});
    UIGame* page = GamePageBuilder::Build(*uiRoot);
    UICompleteBuilder::Build(*uiRoot);
    SettingsPageBuilder::Build(*uiRoot);
    UISkinStore::Build(*uiRoot);
    // Until the pause page exists its button opens the settings.
    if (page && !page->exitPopupOpener) page->exitPopupOpener = [] { UIController::ShowPage<UISettings>(); };
    uiRoot->AddComponent<UIController>()->Init();
    FloatingCloud::RegisterCase("Coins", GamePageArt::Coin(), {100, 100});
    LevelController::SetGamePage(page);
    GameController::SetLevelCompletePage([] { UIController::ShowPage<UIComplete>(); });
    return page;
}

void GameSceneUI::InitPages() {
    if (UIController* ui = UIController::Instance()) ui->InitPages();
    if (UIGame* page = UIController::GetPage<UIGame>()) PUController::AttachPanel(page->PowerUpsUIController());
    TutorialSetup::Build();
}

UIGame* GameSceneUI::Build() {
    UIGame* page = BuildPageManager();
    InitPages();
    return page;
}

void GameSceneUI::OpenStoreSoon(bool watchVideo) {
    Tween::DelayedCall(2.5f, [watchVideo] {
        UIController::ShowPage<UISkinStore>();
        if (!watchVideo) return;
        Tween::DelayedCall(0.8f, [] {
            if (auto* store = UIController::GetPage<UISkinStore>()) store->GetCoinsForAdsButton();
        });
    });
}

void GameSceneUI::OpenSettingsSoon() {
    // After the loading screen has gone.
    Tween::DelayedCall(2.5f, [] { UIController::ShowPage<UISettings>(); });
}

}  // namespace Tallowick
