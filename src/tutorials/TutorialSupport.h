// What the tutorials take from the game page and the countdown.
#pragma once

namespace Tallowick {

class LevelTimer;
class UIGame;

namespace TutorialSupport {

// The game page, when the level flow drives the real one.
UIGame* GamePage();
// Stops the countdown for the rest of the level: a new stage does not restart it while a tutorial holds it.
void HoldTimer(LevelTimer& timer);

}  // namespace TutorialSupport
}  // namespace Tallowick
