// Building a stage: holes, planks in layer order with their collision rules, screws, the board, and
// physics held back until everything stands.
#include "board/StageLoader.h"

#include <algorithm>

#include "board/BaseBehavior.h"
#include "board/BaseHoleBehavior.h"
#include "board/IPieceFactory.h"
#include "board/PlankBehavior.h"
#include "board/ScrewBehavior.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Sprite.h"
#include "platform/util/Log.h"

namespace Tallowick {

using namespace Platform;

StageLoader::StageLoader(IPieceFactory& pieces) : pieces_(pieces) {}

StageLoader::~StageLoader() {
    // The delayed call captures this loader, so it must not fire after the loader is gone.
    TweenExtensions::KillActive(startCase_);
    // Never leave the world paused behind us.
    SetPhysicsPaused(false);
}

void StageLoader::SetPhysicsPaused(bool paused) {
    // Only a pause this loader made is its to lift.
    if (paused == pausedPhysics_) return;
    pausedPhysics_ = paused;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetPaused(paused);
}

void StageLoader::PrepareArt(const PlankLevelData& plank) {
    holeScratch_.clear();
    for (const Vector3& offset : plank.screwsPositions)
        holeScratch_.push_back(PlankBehavior::ArtHole(offset, plank.scale));
    Sprite unused;
    pieces_.PlankSprite(plank.plankType, holeScratch_, {plank.scale.x, plank.scale.y}, unused);
}

// Sorts the caller's own list in place. Planks of the same layer may end up in any order among
// themselves, because std::sort is not stable.
void StageLoader::SortForBuild(std::vector<PlankLevelData>& planks) {
    std::sort(planks.begin(), planks.end(),
              [](const PlankLevelData& a, const PlankLevelData& b) { return a.plankLayer < b.plankLayer; });
}

// The order of the steps matters: screws look for holes by position, so base holes and planks must
// stand first. A piece the factory cannot supply makes the result false, but what was built stays
// and the stage still counts as loaded, so UnloadStage can clear it. The lists are emptied here
// without discarding their pieces; a stage still standing must be unloaded beforehand.
bool StageLoader::LoadStage(StageData& levelData) {
    // A start still pending from an earlier load would lift the pause in the middle of the new
    // stage's delay.
    TweenExtensions::KillActive(startCase_);
    SetPhysicsPaused(true);

    baseHoles_.clear();
    planks_.clear();
    screws_.clear();
    bool complete = true;
    for (const HoleData& hole : levelData.holePositions) {
        BaseHoleBehavior* h = pieces_.GetBaseHole();
        if (!h) {
            complete = false;
            break;
        }
        h->Init(hole);
        baseHoles_.push_back(h);
    }
    SortForBuild(levelData.planksData);
    for (std::size_t i = 0; complete && i < levelData.planksData.size(); ++i) {
        const PlankLevelData& d = levelData.planksData[i];
        PlankBehavior* plank = pieces_.GetPlank(d.plankType);
        if (!plank) {
            Log::Error("[Stage Loader]: No plank of type {} in the current skin; the stage is incomplete.",
                       ToString(d.plankType));
            complete = false;
            break;
        }
        plank->Init(d, pieces_.GetLayerPlankColor(d.plankLayer), static_cast<int>(i));
        plank->SetHoles(d.screwsPositions, pieces_);
        planks_.push_back(plank);
    }
    for (std::size_t i = 0; i < planks_.size(); ++i) {
        // Starting at i + 1 visits each pair once: three planks give (0,1), (0,2) and (1,2).
        // Planks of one layer push each other, while those of different layers pass freely.
        for (std::size_t j = i + 1; j < planks_.size(); ++j) {
            if (planks_[i]->Layer() == planks_[j]->Layer())
                planks_[i]->CollideWithPlank(*planks_[j]);
            else
                planks_[i]->IgnorePlank(*planks_[j]);
        }
    }
    for (const HoleData& hole : levelData.holePositions) {
        if (!complete || !hole.hasScrew) continue;
        ScrewBehavior* screw = pieces_.GetScrew();
        if (!screw) {
            complete = false;
            break;
        }
        // Must precede Init, which compares this position with the holes.
        screw->transform().SetPosition({hole.position.x, hole.position.y, 0});
        screw->Init(baseHoles_, planks_);
        screws_.push_back(screw);
    }
    // Colliders come on only after the pair rules and the pins are set, so no plank can touch
    // another under the wrong rule.
    for (PlankBehavior* plank : planks_)
        plank->EnableColliders();
    baseBoard_ = pieces_.GetBase();
    if (baseBoard_)
        baseBoard_->transform().SetPosition({0, 0, BaseBehavior::Z});
    else
        complete = false;

    startCase_ = Tween::DelayedCall(START_DELAY, [this] { StartPhysics(); });
    stageLoaded_ = true;
    return complete;
}

// Runs once the start delay is over. Pieces switched off in the meantime are skipped, so a
// discarded screw does not get its collider back.
void StageLoader::StartPhysics() {
    SetPhysicsPaused(false);
    // The lists as they are now: pieces may have come and gone during the delay.
    for (PlankBehavior* plank : planks_)
        if (plank->gameObject().activeSelf()) plank->StartSimulation();
    for (ScrewBehavior* screw : screws_)
        if (screw->gameObject().activeSelf()) screw->EnableCollider();
    startCase_ = nullptr;
}

// Does nothing unless a stage is loaded, so a repeated call is harmless. A start still pending is
// not cancelled; it later finds the lists empty and merely lifts the pause.
void StageLoader::UnloadStage(bool withParticle) {
    if (!stageLoaded_) return;
    for (PlankBehavior* plank : planks_)
        if (plank && plank->gameObject().activeSelf()) plank->Discard(withParticle);
    for (BaseHoleBehavior* hole : baseHoles_)
        hole->Discard();
    // Done while the screw is still active, so its deselected listeners are told; Discard alone
    // would drop the selection silently.
    if (ScrewBehavior* selected = ScrewBehavior::SelectedScrew()) selected->Deselect();
    for (ScrewBehavior* screw : screws_)
        screw->Discard();
    if (baseBoard_) baseBoard_->Discard();
    baseBoard_ = nullptr;
    baseHoles_.clear();
    planks_.clear();
    screws_.clear();
    stageLoaded_ = false;
}

void StageLoader::PlaceAdditionalBaseHole(Vector2 position) {
    BaseHoleBehavior* h = pieces_.GetBaseHole();
    if (!h) return;
    h->Init(HoleData({position.x, position.y, 0}, false));
    // Once in the list, the extra hole is discarded with the rest of the stage.
    baseHoles_.push_back(h);
}

}  // namespace Tallowick
