// Where the progress record comes from.
#include "game/level/LevelSave.h"

#include "framework/save/SaveController.h"

namespace Tallowick {

LevelSave* LevelSave::Get() {
    return SaveController::GetSaveObject<LevelSave>(SAVE_NAME);
}

}  // namespace Tallowick
