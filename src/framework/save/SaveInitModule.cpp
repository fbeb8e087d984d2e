/*
 * Hands this module's auto-save delay to SaveController::Init when the component is created.
 */
#include "framework/save/SaveInitModule.h"

#include "framework/save/SaveController.h"

namespace Tallowick {

void SaveInitModule::CreateComponent() {
    SaveController::Init(autoSaveDelay, false, -1);
}

}  // namespace Tallowick
