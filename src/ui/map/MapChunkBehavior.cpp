/*
 * Fits a chunk to its place in the column and turns its nodes into consecutive levels. Init can
 * run again on a reused chunk, so it resets what an earlier use left behind. Sizes are kept in
 * visible heights, and SetPosition converts to canvas units.
 */
#include "ui/map/MapChunkBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapLevelBehavior.h"

namespace Tallowick {

void MapChunkBehavior::Init(int chunkId, int startLevelCount) {
    chunkId_ = chunkId;
    startLevelCount_ = startLevelCount;
    currentLevelPosition_ = -1;
    firstDisabled_ = -1;
    const MapProgress& progress = map_->Progress();
    const Platform::Vector2 visible = map_->VisibleSize();
    // The background fills the visible width; its height follows the template's aspect.
    const float height = visible.x * map_->Data().chunks[templateIndex].aspect;
    // On a 1080 by 1920 view an aspect of 1.45 gives 1566 units, or about 0.816 visible heights.
    adjustedHeight_ = height / visible.y;
    rect->SetSizeDelta({visible.x, height});
    for (int i = 0; i < LevelsCount(); ++i) {
        const int n = startLevelCount + i;
        MapLevelBehavior* node = levels[i];
        // With 20 levels and a chunk starting at 18, nodes 0 and 1 stay and node 2 becomes the
        // first disabled.
        if (!progress.infiniteLevels && n >= progress.levelCount) {
            node->gameObject().SetActive(false);
            if (firstDisabled_ < 0) firstDisabled_ = i;
            continue;
        }
        node->gameObject().SetActive(true);
        node->Init(n, progress.maxLevelReached);
        if (n == progress.maxLevelReached) currentLevelPosition_ = levelHeights[i] * adjustedHeight_;
    }
    if (bottom) bottom->SetActive(startLevelCount == 0);
}

void MapChunkBehavior::SetPosition(float y) {
    position_ = y;
    rect->SetAnchoredPosition({0, y * map_->VisibleSize().y});
}

float MapChunkBehavior::FirstDisabledLevelLocalPostion() const {
    // Zero also stands for no disabled level, so check HasDisabledLevels first.
    return firstDisabled_ < 0 ? 0.0f : levelHeights[firstDisabled_] * adjustedHeight_;
}

MapLevelBehavior* MapChunkBehavior::Level(int levelId) const {
    const int i = levelId - startLevelCount_;
    return i >= 0 && i < LevelsCount() ? levels[i] : nullptr;
}

}  // namespace Tallowick
