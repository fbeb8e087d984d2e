// Turns one stage's data into live board pieces from the skin factory, and takes them down again.
#pragma once

#include <vector>

#include "framework/tween/TweenCase.h"
#include "leveldata/StageData.h"
#include "platform/core/Math.h"

namespace Tallowick {

class IPieceFactory;
class BaseHoleBehavior;
class PlankBehavior;
class ScrewBehavior;
class BaseBehavior;

class StageLoader {
public:
    static constexpr float START_DELAY = 0.2f;

    explicit StageLoader(IPieceFactory& pieces);
    ~StageLoader();
    StageLoader(const StageLoader&) = delete;
    StageLoader& operator=(const StageLoader&) = delete;

    // Sorts the stage's planks by layer in place (the data keeps that order). False when a piece could
    // not be had (no skin, or a shape the skin lacks); what was built stays and unloads as usual.
    bool LoadStage(StageData& levelData);
    // The order planks are built in, lowest layer first.
    static void SortForBuild(std::vector<PlankLevelData>& planks);
    void UnloadStage(bool withParticle);
    // Makes the picture a plank of this placement will use, so that a later build finds it ready.
    void PrepareArt(const PlankLevelData& plank);
    void PlaceAdditionalBaseHole(Platform::Vector2 position);

    const std::vector<BaseHoleBehavior*>& BaseHoles() const { return baseHoles_; }
    const std::vector<PlankBehavior*>& Planks() const { return planks_; }
    const std::vector<ScrewBehavior*>& Screws() const { return screws_; }
    BaseBehavior* BaseBoard() const { return baseBoard_; }
    bool StageLoaded() const { return stageLoaded_; }
    int AmountOfPlanks() const { return static_cast<int>(planks_.size()); }
    // The physics world stays paused from a build until the start delay has passed.
    bool IsPhysicsSuspended() const { return pausedPhysics_; }

private:
    void StartPhysics();
    void SetPhysicsPaused(bool paused);

    std::vector<Platform::Vector2> holeScratch_;
    IPieceFactory& pieces_;
    std::vector<BaseHoleBehavior*> baseHoles_;
    std::vector<PlankBehavior*> planks_;
    std::vector<ScrewBehavior*> screws_;
    BaseBehavior* baseBoard_ = nullptr;
    bool stageLoaded_ = false;
    bool pausedPhysics_ = false;
    TweenCaseRef startCase_;
};

}  // namespace Tallowick
