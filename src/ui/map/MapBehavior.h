// The vertical level map behind the main menu: a gapless column of chunks made from the templates in turn,
// created as they scroll into view and pooled as they leave, dragged and flung by the pointer, with a rubber
// band at the first level and, for a finite level list, past the last.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "ui/map/MapData.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Tallowick {

class MapChunkBehavior;

// Taking drags (and doing nothing with them) makes a press that moves cancel the click of the node under it.
class MapBehavior : public Platform::Component, public Platform::IDragHandler {
public:
    static constexpr float UNLOAD_INTERVAL = 0.5f;
    static constexpr float MARGIN = 0.05f;
    static constexpr float MIN_FLING = 0.001f;

    // Builds a chunk of a template under the column, with its background and nodes (the art lives elsewhere).
    using ChunkFactory = std::function<MapChunkBehavior*(int templateIndex, Platform::RectTransform& column)>;

    static MapBehavior* instance;
    static void Reset();  // forgets the instance and the node listeners (tests)

    // False, with one logged error, when the data cannot make a map; the map then never shows.
    bool Init(MapData data, Platform::Vector2 screenSize, Platform::RectTransform& column, ChunkFactory factory);
    void SetProgress(MapProgress progress) { progress_ = progress; }
    // Shown and hidden with the map (the sky behind the column).
    Platform::GameObject* backdrop = nullptr;
    // Told once whenever the map comes to rest after the player moved it.
    std::function<void()> onRest;

    void Show();
    void Hide();
    static void EnableScroll();
    static void DisableScroll();

    const MapData& Data() const { return data_; }
    const MapProgress& Progress() const { return progress_; }
    Platform::Vector2 VisibleSize() const { return visible_; }
    const std::vector<MapChunkBehavior*>& LoadedChunks() const { return loadedChunks_; }
    std::size_t UnloadingCount() const { return unloading_.size(); }
    std::size_t PooledCount() const;
    bool IsValid() const { return valid_; }
    bool IsShown() const { return shown_; }
    bool IsMouseDown() const { return isMouseDown_; }
    // The 1-based numbers of the lowest and highest nodes on screen (0, 0 with none).
    std::pair<int, int> VisibleLevels() const;
    // A fling or a rubber band still running.
    bool IsSettling() const;
    MapChunkBehavior* LowestLoadedChunk() const { return loadedChunks_.empty() ? nullptr : loadedChunks_.front(); }
    MapChunkBehavior* HighestLoadedChunk() const { return loadedChunks_.empty() ? nullptr : loadedChunks_.back(); }

    void Update(float dt) override;
    void OnDrag(Platform::PointerEventData&) override {}

protected:
    void OnDestroy() override;

private:
    int GetLastReachedChunkId(int& totalLevelsCount) const;
    void ScrollMap();
    void SetChunksPosition(float p);
    void CheckTopChunks();
    void CheckBottomChunks();
    void ContinuousScroll(float d);
    void FlingDone();
    void BottomRubber();
    void TopRubber(MapChunkBehavior* chunk);
    MapChunkBehavior* FirstChunkWithDisabledLevel() const;
    MapChunkBehavior* CreateChunk(int chunkId, int startLevelCount);
    void DestroyChunk(MapChunkBehavior* chunk);
    void UnloadNext();
    float PointerY() const;
    bool PressIsOnMap() const;
    void CheckRest();

    MapData data_;
    MapProgress progress_;
    ChunkFactory factory_;
    Platform::RectTransform* column_ = nullptr;
    Platform::Vector2 visible_;
    bool valid_ = false;
    bool shown_ = false;

    std::vector<MapChunkBehavior*> loadedChunks_;
    // Chunks of an earlier Hide still waiting to be unloaded; kept apart so a quick Show cannot lose new ones.
    std::vector<MapChunkBehavior*> unloading_;
    std::vector<std::vector<MapChunkBehavior*>> pool_;  // per template

    bool isMouseDown_ = false;
    float mousePressPosY_ = 0, mouseReleasePosY_ = 0, mousePrevFramePosY_ = 0, mouseMoveDeltaY_ = 0;
    float currentLowestChunkPosY_ = 0;
    TweenCaseRef rubberCase_;
    TweenCaseRef unloadCase_;
    bool moved_ = false;  // the player moved the map and it has not come to rest yet
};

}  // namespace Tallowick
