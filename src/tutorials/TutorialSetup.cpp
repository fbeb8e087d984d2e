/*
 * Creates the overlay, the controller and one object per tutorial under a common root, then
 * installs the hook by which the game controller asks for the first-level tutorial. The controller
 * is initialised before the tutorials are created, so the overlay is ready when they enable
 * themselves. Shutdown takes the hook back, unloads the tutorials and clears the registry, in that
 * order.
 */
#include "tutorials/TutorialSetup.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "tutorials/FirstLevelTutorial.h"
#include "tutorials/PUTutorial.h"
#include "tutorials/TutorialCanvasController.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialSupport.h"

namespace Tallowick {

using namespace Platform;

namespace TutorialSetup {

void Build(UIGame* page) {
    if (!page) page = TutorialSupport::GamePage();
    TutorialCanvasController* canvas = TutorialCanvasController::Create();
    GameObject* root = GameObject::Create("Tutorials");
    auto* controller = root->AddComponent<TutorialController>();
    controller->tutorialCanvasController = canvas;
    controller->Init();

    auto* first = GameObject::Create("First Level Tutorial", &root->transform())->AddComponent<FirstLevelTutorial>();
    first->gameUI = page;
    auto add = [root, page]<class T>(const char* name) {
        GameObject* o = GameObject::Create(name, &root->transform());
        o->SetActive(false);  // configured before it initialises itself on enabling
        o->AddComponent<T>()->gameUI = page;
        o->SetActive(true);
    };
    add.operator()<PURemovePlankTutorial>("PU Remove Plank Tutorial");
    add.operator()<PUExtraHoleTutorial>("PU Extra Hole Tutorial");
    add.operator()<PURemoveScrewTutorial>("PU Remove Screw Tutorial");
    add.operator()<PUTimerTutorial>("PU Timer Tutorial");

    GameController::SetFirstLevelTutorialHook([] {
        // The lookup also initialises the tutorial, so IsFinished is asked after its setup. False
        // means there is nothing to show; true is returned even when StartWhenFree only queued it.
        ITutorial* t = TutorialController::GetTutorial(TutorialID::FirstLevel);
        if (!t || t->IsFinished()) return false;
        TutorialController::StartWhenFree(*t);
        return true;
    });
}

void Shutdown() {
    // Removed first, so the hook cannot start a tutorial while they are being unloaded.
    GameController::SetFirstLevelTutorialHook({});
    // A copy: unloading may change the registry.
    const std::vector<ITutorial*> tutorials = TutorialController::RegisteredTutorials();
    for (ITutorial* t : tutorials)
        t->Unload();
    // Comes after the unloads because they may still use the registry; clearing it earlier would
    // take the entries away from under them.
    TutorialController::Reset();
}

}  // namespace TutorialSetup
}  // namespace Tallowick
