// What the tutorials take from the game page and the countdown.
#pragma once

namespace Tallowick {

class LevelTimer;
class MessageBox;
class UIGame;

namespace TutorialSupport {

// The game page, when the level flow drives the real one.
UIGame* GamePage();
// Stops the countdown for the rest of the level: the hold lasts until the level is left, so a new stage
// does not restart a countdown the player cannot see.
void HoldTimer(LevelTimer& timer);
// Keeps a shown message box at a world height of the board camera, also when the camera's screen changes
// after it was shown (the first frame, a resized window). Returns the screen height it stands at.
float KeepMessageAt(MessageBox& box, float worldY, float shownAt);

}  // namespace TutorialSupport
}  // namespace Tallowick
