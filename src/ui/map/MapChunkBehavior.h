// One section of the level map: a background filling the map's width and a row of level nodes. Positions are
// in visible heights (0 the bottom edge of the visible area, 1 its top).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class RectTransform;
class GameObject;
}  // namespace Platform

namespace Tallowick {

class MapBehavior;
class MapLevelBehavior;

class MapChunkBehavior : public Platform::Component {
public:
    Platform::RectTransform* rect = nullptr;
    Platform::GameObject* bottom = nullptr;  // shown on the first chunk only
    std::vector<MapLevelBehavior*> levels;
    std::vector<float> levelHeights;  // each node's height above the bottom edge, in chunk heights
    int templateIndex = 0;

    void SetMap(MapBehavior* map) { map_ = map; }
    void Init(int chunkId, int startLevelCount);
    void SetPosition(float y);

    int ChunkId() const { return chunkId_; }
    int StartLevelCount() const { return startLevelCount_; }
    int LevelsCount() const { return static_cast<int>(levels.size()); }
    float Position() const { return position_; }
    float CurrentLevelPosition() const { return currentLevelPosition_; }
    float AdjustedHeight() const { return adjustedHeight_; }
    float Top() const { return position_ + adjustedHeight_; }
    bool HasDisabledLevels() const { return firstDisabled_ >= 0; }
    float FirstDisabledLevelLocalPostion() const;
    float FirstDisabledLevelPostion() const { return position_ + FirstDisabledLevelLocalPostion(); }
    // The node of a level, if this chunk holds it.
    MapLevelBehavior* Level(int levelId) const;

private:
    MapBehavior* map_ = nullptr;
    int chunkId_ = 0;
    int startLevelCount_ = 0;
    int firstDisabled_ = -1;
    float position_ = 0;
    float currentLevelPosition_ = -1;
    float adjustedHeight_ = 0;
};

}  // namespace Tallowick
