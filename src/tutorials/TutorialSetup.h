// The scene's tutorials: the overlay, the registry and one object per tutorial, and the first-frame hook
// that takes a new player into level 1 with the first-level tutorial.
#pragma once

namespace Tallowick {

class UIGame;

namespace TutorialSetup {

// Builds them over the game page (null: the page the level flow drives).
void Build(UIGame* page = nullptr);
// Takes the first-frame hook back (the scene goes).
void Shutdown();

}  // namespace TutorialSetup
}  // namespace Tallowick
