// The common part of every tutorial: registration while enabled, the record, and the finish that is saved.
#pragma once

#include "platform/core/Component.h"
#include "tutorials/ITutorial.h"

namespace Tallowick {

class BaseTutorial : public Platform::Component, public ITutorial {
public:
    TutorialID tutorialId = TutorialID::None;
    bool autoInitialise = false;

    TutorialID GetTutorialID() const override { return tutorialId; }
    bool IsInitialised() const override { return isInitialised; }
    bool IsActive() const override { return saveData && saveData->isActive; }
    bool IsFinished() const override { return saveData && saveData->isFinished; }
    int Progress() const override { return saveData ? saveData->progress : 0; }
    // Marks the record finished and asks for a save, so that the flag survives a closed app.
    void FinishTutorial() override;
    void Unload() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Sets isInitialised and takes the record; false (with an error) while the save system is down.
    bool InitBase();

    bool isInitialised = false;
    TutorialBaseSave* saveData = nullptr;
};

}  // namespace Tallowick
