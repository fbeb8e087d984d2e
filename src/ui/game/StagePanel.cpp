// Spawning, highlighting and returning the stage indicators.
#include "ui/game/StagePanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Tallowick {

using namespace Platform;

// Shows a level's stages as a row of pooled dots and bars. Init makes the pools and must come
// before Spawn, which otherwise leaves the row empty. Spawn returns the previous row and lists the
// new indicators in stages_ in row order, and Activate uses that order as its index.
StagePanel::StagePanel() = default;
StagePanel::~StagePanel() = default;

void StagePanel::Init() {
    Transform* container = containerTransform ? &containerTransform->transform() : nullptr;
    stagePool_ = std::make_unique<PoolGeneric<StageBehavior>>(stageTemplate, STAGE_POOL_NAME, container);
    spacerPool_ = std::make_unique<Pool>(spacerTemplate, SPACER_POOL_NAME, container);
}

void StagePanel::Spawn(int amount) {
    Clear();
    stages_.clear();
    if (!stagePool_ || !spacerPool_ || amount <= 0) return;
    stages_.reserve(static_cast<size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        StageBehavior* stage = stagePool_->GetPooledComponent();
        if (!stage) break;
        // A reused object still has its old place among its siblings; moving each one last in turn
        // gives the row its order.
        stage->transform().SetAsLastSibling();
        stage->SetDefaultColor();
        stages_.push_back(stage);
        // No spacer after the last stage: three stages get two.
        if (i + 1 < amount) {
            if (GameObject* spacer = spacerPool_->GetPooledObject()) spacer->transform().SetAsLastSibling();
        }
    }
    // The single indicator is hidden but stays in stages_, so Activate(0) still finds it.
    if (amount == 1 && !stages_.empty()) stages_.front()->gameObject().SetActive(false);
}

void StagePanel::Activate(int index) {
    if (index < 0 || index >= static_cast<int>(stages_.size())) return;
    stages_[static_cast<size_t>(index)]->SetActiveColor();
}

void StagePanel::Clear() {
    if (stagePool_) stagePool_->ReturnToPoolEverything(false);
    if (spacerPool_) spacerPool_->ReturnToPoolEverything(false);
}

}  // namespace Tallowick
