// Runs one level at a time: picks the level for the displayed number, builds its stages one after the
// other, counts the planks that leave, completes or fails the level, and watches for a board without moves.
// It hears the board through its events and a tap interceptor (input gates, the move test).
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "framework/utils/Callbacks.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
}

namespace Tallowick {

class IClickableObject;
class IGamePage;
class GameplayTimer;
class LevelDatabase;
class LevelSave;
class LevelTimer;
class SkinsManager;
class StageLoader;
struct LevelData;
struct PUPrice;
struct StageData;

class LevelController {
public:
    static constexpr float OBSTRUCTED_CHECK_INTERVAL = 0.5f;
    // The hint shows on the check after this many failing ones.
    static constexpr int NO_MOVES_HINT_AFTER = 5;
    // Displayed level indices beyond this come only from a damaged save (and would overflow the count).
    static constexpr int MAX_LEVEL_INDEX = 999'999;

    // Takes the save record "level", adds tap routing to `owner`, creates the piece factory (the default
    // skin until skin selection exists), the stage loader and the countdown. The database must outlive
    // Shutdown.
    static void Init(Platform::GameObject& owner, const LevelDatabase& database);
    // Takes the level down and drops what Init made (the game scene goes).
    static void Shutdown();

    // levelIndex: the 0-based displayed index; one outside 0 .. MAX_LEVEL_INDEX is clamped, and the
    // clamped one is what the save keeps.
    static void LoadLevel(int levelIndex, std::function<void()> onLevelLoaded = {});
    static void UnloadLevel();
    static void ReloadStage();

    // The game page; null puts back the stand-in that swaps stages at once.
    static void SetGamePage(IGamePage* page);
    static IGamePage& GamePage();

    static bool IsRaycastEnabled();
    static void SetRaycastEnabled(bool enabled);
    // Set by the first level load and never cleared.
    static bool IsLevelLoaded();
    static void SetLevelLoaded();

    // The loader whose plank count ends a stage.
    static void SetStageLoader(StageLoader* loader);
    static StageLoader* GetStageLoader();

    // A plank left the board. When all of the stage's planks have, the stage is complete: the next one is
    // built under the page's transition, or the level is complete.
    static void UpdateDestroyedPlanks();
    static int DestroyedPlanksCounter();
    // After the time ran out the level stands still until a revive; the stage is completed then if its
    // last plank left in the meantime.
    static bool IsLevelFailed();
    static void Revive();
    static void ResetDestroyedPlanks();
    // Raised when every plank of a stage has left the board, before the flow moves on.
    static SimpleCallback& StageCompleted();
    static SimpleCallback& LevelLoaded();
    static SimpleCallback& LevelLeft();

    // The move test: the base hole plus exactly one lined-up hole of every plank over it.
    static void ProcessClick(const std::vector<IClickableObject*>& clickableObjects2D);
    // Whether ProcessClick would accept the list; fills `holes` front to back.
    static bool IsMovePossible(const std::vector<IClickableObject*>& clickableObjects2D,
                               std::vector<class HoleBehavior*>& holes);
    // One pass of the no-more-moves test: whether some free base hole can take a screw.
    static bool HasPlayableHole();

    static int GetCurrentLevelReward();
    static std::span<const PUPrice> GetPUReward();
    static void ClampMaxReachedLevel();
    static void PlaceAdditionalBaseHole(Platform::Vector2 position);
    static void InitTimer();
    static GameplayTimer* Timer();
    // The countdown as the game flow drives it (popups pause it, a revive refills it).
    static LevelTimer* Countdown();

    static const LevelData* Level();
    static const StageData* Stage();
    static int StageId();
    static const LevelDatabase* Database();
    static int MaxReachedLevelIndex();
    static int DisplayedLevelIndex();
    static bool FirstTimeCompletedLevel();

    static void Reset();

private:
    static void CompleteStage();
};

}  // namespace Tallowick
