// Builds the UI root of the game scene, the power-ups, the lives and the pages, and wires them to the level
// flow.
#include "startup/GameSceneUI.h"

#include "boardsim/BoardHintSearch.h"
#include "economy/LivesManager.h"
#include "economy/LivesManagerBehavior.h"
#include "economy/FloatingCloud.h"
#include "framework/content/Content.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "hint/HintController.h"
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
#include "ui/pages/LivesPagesBuilder.h"
#include "ui/pages/ReplayPopupBehavior.h"
#include "ui/pages/UIComplete.h"
#include "ui/pages/UICompleteBuilder.h"
#include "ui/pages/UIGameOver.h"
#include "ui/pages/UIMainMenu.h"
#include "ui/pages/UIPause.h"
#include "framework/tween/Tween.h"
#include "ui/pages/settings/SettingsPageBuilder.h"
#include "ui/pages/settings/UISettings.h"
#include "ui/pages/store/UISkinStore.h"
#include "ads/AdManager.h"
#include "platform/render/TextureLibrary.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapBuilder.h"
#include "ui/wheel/FortuneSpinWheelController.h"
#include "ui/wheel/Demo.h"
#include "ui/wheel/SpinWheelBuilder.h"

namespace Tallowick {

using namespace Platform;

namespace {
// Kept for the whole process, so that a UI built for a later game scene can remove the
// subscriptions of the one before.
SimpleCallback::Token g_levelLeftToken = 0, g_levelLoadedToken = 0;
bool g_levelOn = false;  // a level has loaded since the last one was left
// Asked for its object at each use: Get() may give null, and then no restart is offered.
Handle<ReplayPopupBehavior> g_replayPopup;

// The map's pictures are drawn once per process; later game scenes reuse them.
TextureLibrary& MapTextures() {
    static TextureLibrary textures;
    return textures;
}

// Gives the level flow two functions to show and hide the map. They look the map up when called
// instead of capturing it, and do nothing while there is none.
void BuildLevelMap(UIMainMenu& menu) {
    MapBuilder::Build(MapTextures());
    GameController::SetLevelMap(
        [] {
            MapBehavior* map = MapBehavior::instance;
            if (!map) return;
            const LevelDatabase* levels = LevelController::Database();
            // Without a level database the map is told of 0 levels.
            map->SetProgress({LevelController::MaxReachedLevelIndex(), levels ? levels->AmountOfLevels() : 0,
                              GameController::Data().InfiniteLevels()});
            map->Show();
        },
        [] {
            if (MapBehavior* map = MapBehavior::instance) map->Hide();
        });
    // The wheel screen lies over everything else on the menu, away to the side until its button is pressed.
    SpinWheelScreen wheel = SpinWheelBuilder::Build(menu.gameObject());
    wheel.root->transform().SetAsLastSibling();
    // The game goes on whatever the advertisement does: the manager reports nothing back here.
    wheel.demo->showInterstitial = [] {
        // With no ad manager the request is simply dropped.
        if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd();
    };
    menu.spinWheelScreen = wheel.controller;
}

// A lives file that cannot be read does not stop the game: the exception leaves data as it was
// constructed, and the manager starts with those defaults. The manager is initialised before the
// component is added to the root.
void StartLives(GameObject& root) {
    LivesData data;
    try {
        data = LivesData::Load(LivesData::FILE_NAME);
    } catch (const ContentError& e) {
        Log::Error("[Lives]: {} (the default lives settings are used)", e.what());
    }
    LivesManager::Init(std::move(data));
    root.AddComponent<LivesManagerBehavior>();
}
}  // namespace

// Nothing is built here; the steps are only stored in the options for the scene's start-up to run.
// Lives are started ahead of the pages, so the lives manager is already initialised while they are
// built.
void GameSceneUI::AddTo(GameSceneOptions& options) {
    options.initPageManager = [](GameObject& root) {
        StartLives(root);
        BuildPageManager();
    };
    options.initBeforeLevelController = [](GameObject&) {
        BoardSkins::Init();
        // The store takes the skins controller by reference, so it is set up only when there is
        // one.
        if (SkinsController* skins = SkinsController::Instance())
            SkinStoreController::Init(*skins, SkinStoreDatabase::Load());
        AdServices::Start();
    };
    options.initAfterLevelController = [](GameObject&) { InitPages(); };
}

// Builds every page under one root, then initialises the page manager and hands the level flow its
// ways to open them. The pages' own Init is left to InitPages, which in the scene's start-up runs
// after the level controller.
UIGame* GameSceneUI::BuildPageManager() {
    GameObject* uiRoot = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});
    UIGame* page = GamePageBuilder::Build(*uiRoot);
    UICompleteBuilder::Build(*uiRoot);
    UIMainMenu* menu = LivesPagesBuilder::BuildMainMenu(*uiRoot);
    LivesPagesBuilder::BuildGameOver(*uiRoot);
    LivesPagesBuilder::BuildPause(*uiRoot);
    g_replayPopup = LivesPagesBuilder::BuildReplayPopup(*uiRoot, *page);
    // A missing or broken links file costs only the link buttons; the menu itself is still built.
    try {
        menu->links = MenuLinks::Load(MenuLinks::FILE_NAME);
    } catch (const ContentError& e) {
        Log::Error("[Main Menu]: {} (the link buttons open nothing)", e.what());
    }
    SettingsPageBuilder::Build(*uiRoot);
    UISkinStore::Build(*uiRoot);
    menu->settingsOpener = [] { UIController::ShowPage<UISettings>(); };
    menu->storeOpener = [] { UIController::ShowPage<UISkinStore>(); };
    BuildLevelMap(*menu);
    // Comes after all the builders above, so the whole set of pages is under the root by now.
    uiRoot->AddComponent<UIController>()->Init();
    FloatingCloud::RegisterCase("Coins", GamePageArt::Coin(), {100, 100});
    LevelController::SetGamePage(page);
    page->exitPopupOpener = [] { UIController::ShowPage<UIPause>(); };
    // The level flow gets functions, not page pointers: the page is looked up by its type each
    // time one is called.
    GameController::SetMainMenuPage([] { UIController::ShowPage<UIMainMenu>(); });
    GameController::SetLevelFailedPage([] { UIController::ShowPage<UIGameOver>(); });
    // Leaving a level inside the delay after its start still spends the start's life, once.
    // (Loading a level leaves the one before first: only leaving a loaded level counts.)
    LevelController::LevelLeft().Remove(g_levelLeftToken);
    // Without the removals a second build would leave two handlers on each event.
    LevelController::LevelLoaded().Remove(g_levelLoadedToken);
    // A level loaded under an earlier UI must not count as one to be left under this one.
    g_levelOn = false;
    g_levelLoadedToken = LevelController::LevelLoaded().Add([] { g_levelOn = true; });
    // Traced: the first load reports a level left while the flag is false, so nothing is spent;
    // the load then sets the flag. Leaving that level settles the life and clears the flag, so
    // another leave without a load in between settles nothing.
    g_levelLeftToken = LevelController::LevelLeft().Add([] {
        if (g_levelOn) LivesManager::SettlePendingLife();
        g_levelOn = false;
    });
    GameController::SetLevelCompletePage([] { UIController::ShowPage<UIComplete>(); });
    return page;
}

// Needs BuildPageManager first. The order inside matters: pages, then the power-ups panel, then
// the hint button, and the tutorials last. Without a page manager or a game page, the steps that
// need them are skipped.
void GameSceneUI::InitPages() {
    if (UIController* ui = UIController::Instance()) ui->InitPages();
    if (UIGame* page = UIController::GetPage<UIGame>()) {
        PUController::AttachPanel(page->PowerUpsUIController());
        // After the power-ups, so that its button ends their row.
        HintController* hint = HintController::Build(*page);
        // The result tells the hint controller whether a popup was there to make the offer.
        hint->restartOffer = [](const std::string& title) {
            ReplayPopupBehavior* popup = g_replayPopup.Get();
            if (popup) popup->Show(title);
            return popup != nullptr;
        };
        // The controller is handed a search object of its own through the unique_ptr.
        hint->Init(HintSettings::Current(), std::make_unique<BoardHintSearch>());
    }
    TutorialSetup::Build();
}

// Starts no lives, skins or ads: those belong to the steps that AddTo stores.
UIGame* GameSceneUI::Build() {
    UIGame* page = BuildPageManager();
    InitPages();
    return page;
}

void GameSceneUI::OpenStoreSoon(bool watchVideo) {
    Tween::DelayedCall(2.5f, [watchVideo] {
        UIController::ShowPage<UISkinStore>();
        if (!watchVideo) return;
        // Counted from the opening of the store, so the button is pressed about 3.3 s after the
        // call. The page is looked up again then, and nothing is pressed if it is not found.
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
