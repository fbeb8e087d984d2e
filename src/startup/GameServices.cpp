#include "startup/GameServices.h"

#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "boardsim/BoardHintSearch.h"
#include "economy/CurrenciesController.h"
#include "economy/LivesManager.h"
#include "economy/FloatingCloud.h"
#include "framework/audio/AudioController.h"
#include "framework/haptic/Haptic.h"
#include "framework/init/InitModule.h"
#include "framework/particles/ParticlesController.h"
#include "framework/pool/PoolManager.h"
#include "framework/save/SaveController.h"
#include "framework/tween/Tween.h"
#include "game/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "leveldata/GameData.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Font.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIPainter.h"
#include "powerups/PUController.h"
#include "skins/BoardSkins.h"
#include "startup/AdServices.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "tutorials/TutorialSetup.h"
#include "ui/NotchSaveArea.h"
#include "ui/UIController.h"
#include "ui/map/MapBehavior.h"
#include "ui/wheel/Demo.h"

namespace Tallowick {

namespace {
Platform::ServiceRegistry Build() {
    using namespace Platform;
    ServiceRegistry r;
    // Engine: drawing caches go last, after everything that draws with them.
    r.Add("font", {}, [] { Font::Shutdown(); });
    r.Add("ui painter", {}, [] { UIPainter::ClearCache(); });
    r.Add("text sprites", {}, [] { Text::ClearSprites(); });
    r.Add("canvas system", {}, [] { CanvasSystem::Reset(); });
    r.Add("event system", {}, [] { EventSystem::Reset(); });
    r.Add("input", {}, [] { Input::Reset(); });
    r.Add("screen", {}, [] { Screen::Reset(); });
    // Framework.
    r.Add("tween", {}, [] { Tween::Reset(); });
    r.Add(
        "pools", [] { PoolManager::Init(); }, [] { PoolManager::Reset(); });
    r.Add("haptic", {}, [] { Haptic::Reset(); });
    r.Add("audio", {}, [] { AudioController::Reset(); });
    r.Add("particles", {}, [] { ParticlesController::Reset(); });
    r.Add("save", {}, [] { SaveController::Shutdown(); });
    // The balances point into the save records: they go before them.
    r.Add("currencies", {}, [] { CurrenciesController::Shutdown(); });
    r.Add("lives", {}, [] { LivesManager::Shutdown(); });
    // Game: the level's pieces and pools go while the scene objects they point into still exist.
    r.Add("game data", {}, [] { GameData::Reset(); });
    r.Add("notch save area", {}, [] { NotchSaveArea::Reset(); });
    r.Add("ui controller", {}, [] { UIController::Reset(); });
    r.Add("level map", {}, [] { MapBehavior::Reset(); });
    // A new run of the app spins three times again.
    r.Add("fortune wheel", {}, [] { Demo::ResetRun(); });
    r.Add("raycast", {}, [] { RaycastController::Reset(); });
    r.Add("screw selection", {}, [] { ScrewBehavior::ClearSelection(); });
    r.Add("level controller", {}, [] { LevelController::Reset(); });
    // Its worker reads only its own copy of the board; it is stopped and joined before the board goes.
    r.Add("hint search", {}, [] { BoardHintSearch::Shutdown(); });
    r.Add("level database", {}, [] { LevelDatabase::ForgetPreload(); });
    // Skin selection and the store hold save records and the ad manager outlives scenes: both before the save.
    r.Add("skins", {}, [] { BoardSkins::Shutdown(); });
    r.Add("advertising", {}, [] { AdServices::Shutdown(); });
    r.Add("initializer", {}, [] {
        Initializer::Reset();
        InitModule::SetStartupObject(nullptr);
    });
    r.Add("game loading", {}, [] { GameLoading::Reset(); });
    r.Add("power-ups", {}, [] { PUController::Reset(); });
    r.Add("floating cloud", {}, [] { FloatingCloud::Clear(); });
    // Tutorials hold lifted UI and board listeners: they let go first.
    r.Add("tutorials", {}, [] { TutorialSetup::Shutdown(); });
    return r;
}
}  // namespace

const Platform::ServiceRegistry& GameServices::Registry() {
    static const Platform::ServiceRegistry registry = Build();
    return registry;
}

}  // namespace Tallowick
