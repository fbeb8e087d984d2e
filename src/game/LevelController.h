// The level controller as the board sees it: input gates, the count of planks that left, and the move
// test. Seam: the level issue completes it (levels, stages, timer, rewards); these statics keep their
// meaning, and the stage completion below becomes its stage and level flow.
#pragma once

#include <vector>

#include "framework/utils/Callbacks.h"

namespace Tallowick {

class IClickableObject;
class StageLoader;

class LevelController {
public:
    static constexpr float HOLE_ALIGN_DISTANCE = 0.1f;

    static bool IsRaycastEnabled();
    static void SetRaycastEnabled(bool enabled);
    // Set by the first level load and never cleared.
    static bool IsLevelLoaded();
    static void SetLevelLoaded();

    // The loader whose plank count ends a stage.
    static void SetStageLoader(StageLoader* loader);
    static StageLoader* GetStageLoader();

    // A plank left the board. When all of the stage's planks have, StageCompleted is raised.
    static void UpdateDestroyedPlanks();
    static int DestroyedPlanksCounter();
    static void ResetDestroyedPlanks();
    static SimpleCallback& StageCompleted();

    // The move test: the base hole plus exactly one lined-up hole of every plank over it.
    static void ProcessClick(const std::vector<IClickableObject*>& clickableObjects2D);
    // Whether ProcessClick would accept the list; fills `holes` front to back.
    static bool IsMovePossible(const std::vector<IClickableObject*>& clickableObjects2D,
                               std::vector<class HoleBehavior*>& holes);

    static void Reset();
};

}  // namespace Tallowick
