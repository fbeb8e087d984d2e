#include "tutorials/TutorialSupport.h"

#include "game/LevelController.h"
#include "game/timer/LevelTimer.h"
#include "ui/game/UIGame.h"

namespace Tallowick::TutorialSupport {

UIGame* GamePage() {
    return dynamic_cast<UIGame*>(&LevelController::GamePage());
}

void HoldTimer(LevelTimer& timer) {
    timer.Timer().Pause();
}

}  // namespace Tallowick::TutorialSupport
