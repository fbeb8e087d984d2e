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
    static constexpr float SUSPENDED_FIXED_STEP = 10.0f;
    static constexpr float START_DELAY = 0.2f;

    explicit StageLoader(IPieceFactory& pieces);
    ~StageLoader();
    StageLoader(const StageLoader&) = delete;
    StageLoader& operator=(const StageLoader&) = delete;

    // Sorts the stage's planks by layer in place (the data keeps that order). False when a piece could
    // not be had (no skin, or a shape the skin lacks); what was built stays and unloads as usual.
    bool LoadStage(StageData& levelData);
    void UnloadStage(bool withParticle);
    void PlaceAdditionalBaseHole(Platform::Vector2 position);

    const std::vector<BaseHoleBehavior*>& BaseHoles() const { return baseHoles_; }
    const std::vector<PlankBehavior*>& Planks() const { return planks_; }
    const std::vector<ScrewBehavior*>& Screws() const { return screws_; }
    BaseBehavior* BaseBoard() const { return baseBoard_; }
    bool StageLoaded() const { return stageLoaded_; }
    int AmountOfPlanks() const { return static_cast<int>(planks_.size()); }
    // The fixed step that physics returns to after a build.
    float NormalFixedStep() const { return normalFixedStep_; }
    bool IsPhysicsSuspended() const;

private:
    void StartPhysics();

    IPieceFactory& pieces_;
    std::vector<BaseHoleBehavior*> baseHoles_;
    std::vector<PlankBehavior*> planks_;
    std::vector<ScrewBehavior*> screws_;
    BaseBehavior* baseBoard_ = nullptr;
    bool stageLoaded_ = false;
    float normalFixedStep_ = 0;
    TweenCaseRef startCase_;
};

}  // namespace Tallowick
