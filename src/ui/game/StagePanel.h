// The row of stage indicators with spacers between them; both come from pools and are reused level after
// level.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "framework/pool/Pool.h"
#include "framework/pool/PoolGeneric.h"
#include "platform/core/Template.h"
#include "ui/game/StageBehavior.h"

namespace Platform {
class RectTransform;
}

namespace Tallowick {

class StagePanel {
public:
    static constexpr const char* STAGE_POOL_NAME = "Stage Indicator";
    static constexpr const char* SPACER_POOL_NAME = "Stage Spacer";

    Platform::RectTransform* containerTransform = nullptr;
    Platform::Template stageTemplate;
    Platform::Template spacerTemplate;

    StagePanel();
    ~StagePanel();
    StagePanel(const StagePanel&) = delete;
    StagePanel& operator=(const StagePanel&) = delete;

    // Makes the two pools; their objects go under containerTransform.
    void Init();
    // The row reads stage, spacer, stage, ..., stage; a single stage shows no indicator.
    void Spawn(int amount);
    // Indices outside the row are ignored; earlier indicators keep their colour.
    void Activate(int index);
    // Everything back to its pool, left where it is in the hierarchy.
    void Clear();

    std::span<StageBehavior* const> Stages() const { return stages_; }
    PoolGeneric<StageBehavior>* StagePool() const { return stagePool_.get(); }
    Pool* SpacerPool() const { return spacerPool_.get(); }

private:
    std::unique_ptr<PoolGeneric<StageBehavior>> stagePool_;
    std::unique_ptr<Pool> spacerPool_;
    std::vector<StageBehavior*> stages_;
};

}  // namespace Tallowick
