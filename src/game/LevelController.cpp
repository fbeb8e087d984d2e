#include "game/LevelController.h"

#include <cmath>

#include "board/HoleBehavior.h"
#include "board/PlankBehavior.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"

namespace Tallowick {

namespace {
struct State {
    bool raycastEnabled = true;
    bool levelLoaded = false;
    StageLoader* loader = nullptr;
    int destroyedPlanks = 0;
    SimpleCallback stageCompleted;
    std::vector<HoleBehavior*> holes;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool LevelController::IsRaycastEnabled() {
    return S().raycastEnabled;
}
void LevelController::SetRaycastEnabled(bool enabled) {
    S().raycastEnabled = enabled;
}
bool LevelController::IsLevelLoaded() {
    return S().levelLoaded;
}
void LevelController::SetLevelLoaded() {
    S().levelLoaded = true;
}
void LevelController::SetStageLoader(StageLoader* loader) {
    S().loader = loader;
}
StageLoader* LevelController::GetStageLoader() {
    return S().loader;
}
int LevelController::DestroyedPlanksCounter() {
    return S().destroyedPlanks;
}
void LevelController::ResetDestroyedPlanks() {
    S().destroyedPlanks = 0;
}
SimpleCallback& LevelController::StageCompleted() {
    return S().stageCompleted;
}

void LevelController::UpdateDestroyedPlanks() {
    State& s = S();
    ++s.destroyedPlanks;
    if (!s.loader || s.destroyedPlanks != s.loader->AmountOfPlanks()) return;
    s.stageCompleted.Invoke();
}

bool LevelController::IsMovePossible(const std::vector<IClickableObject*>& list,
                                     std::vector<HoleBehavior*>& holes) {
    holes.clear();
    int planks = 0;
    for (IClickableObject* piece : list) {
        if (auto* hole = dynamic_cast<HoleBehavior*>(piece))
            holes.push_back(hole);
        else if (dynamic_cast<PlankBehavior*>(piece))
            ++planks;
    }
    if (static_cast<int>(holes.size()) != planks + 1) return false;
    const Platform::Vector3 first = holes.front()->Position();
    for (HoleBehavior* hole : holes) {
        const Platform::Vector3 p = hole->Position();
        if (std::hypot(p.x - first.x, p.y - first.y) > HOLE_ALIGN_DISTANCE) return false;
    }
    return true;
}

void LevelController::ProcessClick(const std::vector<IClickableObject*>& clickableObjects2D) {
    auto& holes = S().holes;
    if (!IsMovePossible(clickableObjects2D, holes)) return;
    if (ScrewBehavior* screw = ScrewBehavior::SelectedScrew()) screw->ChangeHoles(holes);
}

void LevelController::Reset() {
    State& s = S();
    s.raycastEnabled = true;
    s.levelLoaded = false;
    s.loader = nullptr;
    s.destroyedPlanks = 0;
    s.stageCompleted.Clear();
    s.holes.clear();
}

}  // namespace Tallowick
