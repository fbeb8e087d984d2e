// The registry of the scene's tutorials by id; it also keeps tutorials from showing at the same time.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "tutorials/ITutorial.h"

namespace Tallowick {

class TutorialCanvasController;

class TutorialController : public Platform::Component {
public:
    TutorialCanvasController* tutorialCanvasController = nullptr;

    void Init();
    static TutorialController* Instance();

    static void RegisterTutorial(ITutorial& tutorial);
    static void RemoveTutorial(ITutorial& tutorial);
    // The first registered tutorial with that id, initialised; null when none is registered.
    static ITutorial* GetTutorial(TutorialID id);
    static void ActivateTutorial(ITutorial& tutorial);
    static const std::vector<ITutorial*>& RegisteredTutorials();

    // One tutorial shows at a time: a start while another shows waits until that one has ended.
    static void StartWhenFree(ITutorial& tutorial);
    // The showing tutorial has ended (finished or abandoned); the next waiting one starts.
    static void TutorialEnded(ITutorial& tutorial);
    static ITutorial* Showing();

    // Forgets the registry and the waiting starts (teardown, tests).
    static void Reset();

protected:
    void OnDestroy() override;
};

}  // namespace Tallowick
