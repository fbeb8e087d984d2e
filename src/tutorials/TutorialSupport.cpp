/*
 * Helpers the tutorials share: a checked way to the game page, a timer hold in the tutorials' own
 * name, and a message box kept at a board height.
 */
#include "tutorials/TutorialSupport.h"

#include "game/LevelController.h"
#include "game/timer/LevelTimer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "tutorials/TutorialCanvasController.h"
#include "ui/MessageBox.h"
#include "ui/game/UIGame.h"

#include <cmath>

namespace Tallowick::TutorialSupport {

UIGame* GamePage() {
    // The cast gives null when the page is of another kind, so callers must check.
    return dynamic_cast<UIGame*>(&LevelController::GamePage());
}

void HoldTimer(LevelTimer& timer) {
    timer.Hold(LevelTimer::PauseHolder::Tutorial);
}

float KeepMessageAt(MessageBox& box, float worldY, float shownAt) {
    Platform::RectTransform* rect = box.rectTransform;
    if (!rect || !rect->gameObject().activeInHierarchy()) return shownAt;
    const float y = TutorialCanvasController::WorldToScreen({0, worldY, 0}).y;
    // Returning the old height lets small drifts add up: from 400, a height of 400.3 is ignored,
    // but 400.6 is still compared with 400 and moves the box.
    if (std::abs(y - shownAt) < 0.5f) return shownAt;
    // The layout must be current before the pivot is read, because its screen x is kept and just
    // the height changes.
    Platform::CanvasSystem::UpdateLayout();
    const Platform::Vector2 pivot = rect->LocalToScreen({0, 0});
    rect->MovePivotToScreen({pivot.x, y});
    return y;
}

}  // namespace Tallowick::TutorialSupport
