/*
 * Scrolls a vertical column of level chunks and keeps loaded little more than what the screen
 * needs. Positions are fractions of the screen height, 0 at the bottom and 1 at the top, and
 * loadedChunks_ is ordered from the bottom up. Init has to succeed before Show, which places the
 * chunk of the highest reached level. From then on Update turns drags into mouseMoveDeltaY_,
 * ScrollMap applies it within the limits, and the two Check methods recycle chunks through one
 * pool per template. After a release, rubberCase_ carries either the fling or the spring back to a
 * limit.
 */
#include "ui/map/MapBehavior.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/tween/Ease.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "framework/utils/Events.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "ui/map/MapChunkBehavior.h"
#include "ui/map/MapLevelBehavior.h"
#include "ui/UIEvents.h"

namespace Tallowick {

using Platform::Input;

MapBehavior* MapBehavior::instance = nullptr;

// The instance and the click listeners are static and would otherwise outlive the map.
void MapBehavior::Reset() {
    instance = nullptr;
    MapLevelBehavior::OnLevelClicked.Clear();
}

bool MapBehavior::Init(MapData data, Platform::Vector2 screenSize, Platform::RectTransform& column,
                       ChunkFactory factory) {
    // The first map initialised stays the one that EnableScroll and DisableScroll act on, until it
    // is destroyed or Reset is called.
    if (!instance) instance = this;
    SetEnabled(false);
    data_ = std::move(data);
    column_ = &column;
    factory_ = std::move(factory);
    // Stays false if a check below fails, which turns Show into a no-op.
    valid_ = false;
    std::string problem = data_.Validate();
    if (problem.empty() && !(screenSize.x > 0 && screenSize.y > 0)) problem = "the screen has no size";
    if (!problem.empty()) {
        Platform::Log::Error("[Map]: {}; the map is not shown", problem);
        return false;
    }
    const float aspect = screenSize.x / screenSize.y;
    visible_.y = screenSize.y;
    // On wide screens the visible width is held to 9:16 of the height: 1200 by 1600 gives 900.
    // Narrower screens keep their full width.
    visible_.x = data_.adjustForWideScreenes && aspect >= 9.0f / 16.0f ? screenSize.y * 9.0f / 16.0f : screenSize.x;
    pool_.assign(data_.chunks.size(), {});
    // The column rarely holds more than four chunks; room reserved here keeps scrolling free of allocation.
    loadedChunks_.reserve(32);
    unloading_.reserve(32);
    for (auto& p : pool_) p.reserve(8);
    valid_ = true;
    return true;
}

// Both tweens call back into this object, so they must stop before it goes.
void MapBehavior::OnDestroy() {
    TweenExtensions::KillActive(rubberCase_);
    TweenExtensions::KillActive(unloadCase_);
    if (instance == this) instance = nullptr;
}

std::size_t MapBehavior::PooledCount() const {
    std::size_t n = 0;
    for (const auto& p : pool_) n += p.size();
    return n;
}

// The fling and both springs share rubberCase_, so one test covers them all, and starting one
// replaces another.
bool MapBehavior::IsSettling() const { return TweenExtensions::ExistsAndActive(rubberCase_); }

float MapBehavior::PointerY() const {
    const float h = static_cast<float>(Platform::Screen::height());
    return h > 0 ? Input::pointerPosition().y / h : 0.0f;
}

// Returns the chunk holding the highest reached level, counted from 0, and sets total to the
// levels up to the end of that chunk. With templates of 3 and 4 nodes and level 8 reached, one
// round gives 7 levels, chunk 2 brings the total to 10, and 2 is returned. With nothing reached it
// gives -1 and 0. The templates need at least one node between them, or the division fails.
int MapBehavior::GetLastReachedChunkId(int& total) const {
    total = 0;
    if (progress_.maxLevelReached < 0) return -1;
    const int count = static_cast<int>(data_.chunks.size());
    // Whole rounds of the templates first, so a far level costs no more than a near one.
    int perRound = 0;
    for (const auto& t : data_.chunks) perRound += static_cast<int>(t.nodes.size());
    const int rounds = progress_.maxLevelReached / perRound;
    total = rounds * perRound;
    for (int id = rounds * count;; ++id) {
        total += static_cast<int>(data_.chunks[id % count].nodes.size());
        if (total > progress_.maxLevelReached) return id;
    }
}

// Chunk ids grow without limit while templates repeat: with 3 templates, id 5 uses template 2.
// Init runs on reused chunks too, as a pooled one still carries its former place in the list.
MapChunkBehavior* MapBehavior::CreateChunk(int chunkId, int startLevelCount) {
    const int t = chunkId % static_cast<int>(data_.chunks.size());
    MapChunkBehavior* chunk = nullptr;
    if (!pool_[t].empty()) {
        chunk = pool_[t].back();
        pool_[t].pop_back();
    } else {
        chunk = factory_(t, *column_);
        chunk->templateIndex = t;
    }
    chunk->SetMap(this);
    chunk->gameObject().SetActive(true);
    chunk->Init(chunkId, startLevelCount);
    return chunk;
}

// Nothing is freed: the chunk is switched off and waits in its template's pool for CreateChunk.
void MapBehavior::DestroyChunk(MapChunkBehavior* chunk) {
    chunk->gameObject().SetActive(false);
    pool_[chunk->templateIndex].push_back(chunk);
}

void MapBehavior::Show() {
    if (!valid_) return;
    SetEnabled(true);
    shown_ = true;
    isMouseDown_ = false;
    moved_ = false;
    if (backdrop) backdrop->SetActive(true);
    // A spring left running would go on moving the new column.
    TweenExtensions::KillActive(rubberCase_);
    // A column left from an earlier Show without Hide goes back to the pool first.
    for (MapChunkBehavior* c : loadedChunks_) DestroyChunk(c);
    loadedChunks_.clear();

    int total = 0;
    const int id = std::max(0, GetLastReachedChunkId(total));
    // With nothing reached, chunk 0 is shown and its own level count stands in, so the start count
    // below comes to 0.
    if (total == 0) total = static_cast<int>(data_.chunks[0].nodes.size());
    const int count = static_cast<int>(data_.chunks[id % data_.chunks.size()].nodes.size());
    MapChunkBehavior* chunk = CreateChunk(id, total - count);
    loadedChunks_.push_back(chunk);

    // With no node for the highest reached level (past the end of a finite list) aim at the end instead.
    const float current =
        chunk->CurrentLevelPosition() >= 0 ? chunk->CurrentLevelPosition() : chunk->FirstDisabledLevelLocalPostion();
    // Places the column so that the current level lands on the wanted offset: with offset 0.4 and
    // the level at 1.1, p is -0.7. The first chunk is not raised above its own limit, even if the
    // level then sits lower.
    float p = data_.currentLevelVerticalOffset - current;
    if (id == 0) p = std::min(p, data_.firstChunkMaxLevelVerticalOffset);
    chunk->SetPosition(0);
    currentLowestChunkPosY_ = 0;
    // The placement is passed as one drag step from 0, so ScrollMap applies the limits and fills
    // the screen around the chunk.
    mouseMoveDeltaY_ = p;
    ScrollMap();
    CheckBottomChunks();
    CheckTopChunks();

    if (!progress_.infiniteLevels) {
        MapChunkBehavior* end = FirstChunkWithDisabledLevel();
        if (end && end->FirstDisabledLevelPostion() <= data_.lastLevelVerticalOffset) {
            // TopRubber starts from currentLowestChunkPosY_, which ScrollMap leaves up to date.
            ScrollMap();
            TopRubber(FirstChunkWithDisabledLevel());
        }
    }
}

void MapBehavior::Hide() {
    SetEnabled(false);
    shown_ = false;
    isMouseDown_ = false;
    moved_ = false;
    if (backdrop) backdrop->SetActive(false);
    TweenExtensions::KillActive(rubberCase_);
    // The chunks vanish at once but go back to their pools one per interval. Until then they are
    // in neither loadedChunks_ nor a pool, so a Show in between cannot reuse them.
    for (MapChunkBehavior* c : loadedChunks_) {
        c->gameObject().SetActive(false);
        unloading_.push_back(c);
    }
    loadedChunks_.clear();
    // A chain that is already running picks up the new chunks as well, so a second one is not
    // started.
    if (!unloading_.empty() && !TweenExtensions::ExistsAndActive(unloadCase_))
        unloadCase_ = Tween::DelayedCall(UNLOAD_INTERVAL, [this] { UnloadNext(); });
}

void MapBehavior::UnloadNext() {
    if (unloading_.empty()) return;
    DestroyChunk(unloading_.back());
    unloading_.pop_back();
    if (!unloading_.empty()) unloadCase_ = Tween::DelayedCall(UNLOAD_INTERVAL, [this] { UnloadNext(); });
}

// A hidden map stays disabled. Forgetting the press keeps a drag begun before the pause from
// jumping on.
void MapBehavior::EnableScroll() {
    if (!instance) return;
    instance->SetEnabled(instance->shown_);
    instance->isMouseDown_ = false;
}

// Stops the handling of input only; a glide in rubberCase_ is not touched.
void MapBehavior::DisableScroll() {
    if (!instance) return;
    instance->SetEnabled(false);
    instance->isMouseDown_ = false;
}

// An infinite list has no end, hence null. Since the column runs from the bottom up, the chunk
// found is the lowest one with a disabled level.
MapChunkBehavior* MapBehavior::FirstChunkWithDisabledLevel() const {
    if (progress_.infiniteLevels) return nullptr;
    for (MapChunkBehavior* c : loadedChunks_)
        if (c->HasDisabledLevels()) return c;
    return nullptr;
}

// Stacks each chunk on the top of the one below: heights 0.8 and 1.2 from -0.3 give -0.3 and 0.5.
// It does not update currentLowestChunkPosY_, which callers have to keep in mind.
void MapBehavior::SetChunksPosition(float p) {
    for (MapChunkBehavior* c : loadedChunks_) {
        c->SetPosition(p);
        p += c->AdjustedHeight();
    }
}

void MapBehavior::ScrollMap() {
    if (loadedChunks_.empty()) return;
    const float L = data_.firstChunkMaxLevelVerticalOffset;
    const float T = data_.lastLevelVerticalOffset;
    float p = currentLowestChunkPosY_ + mouseMoveDeltaY_;
    // Above the limit L the first chunk gives way by 0.1 at most. With L at 0.2 and the column
    // resting there, a step of 0.05 lands near 0.251, while a step of 0.2 is cut off at 0.3.
    if (p > L && LowestLoadedChunk()->ChunkId() == 0) {
        const float e = Ease::Interpolate(p - L, Ease::Type::SineOut);
        const float f = std::clamp(mouseMoveDeltaY_, 0.0f, 1.0f);
        p = std::clamp(p + (L + e - p) * f, L, L + 0.1f);
    }
    SetChunksPosition(p);
    // The end of a finite list can be measured only after the chunks are placed, so the column may
    // be placed twice. With T at 0.8 and the first disabled level at 0.6, v is at least 0.7 and
    // the whole column moves up by v - fd.
    if (MapChunkBehavior* end = FirstChunkWithDisabledLevel()) {
        const float fd = end->FirstDisabledLevelPostion();
        if (fd <= T) {
            const float e = Ease::Interpolate(T - fd, Ease::Type::SineOut);
            const float g = std::min(std::abs(mouseMoveDeltaY_), 1.0f);
            const float v = std::clamp(fd + (T + e - fd) * g, T - 0.1f, T);
            SetChunksPosition(v + p - fd);
        }
    }
    CheckTopChunks();
    // Also uses up mouseMoveDeltaY_ and takes the new base position, so every step is applied
    // once.
    CheckBottomChunks();
}

// Drops chunks that are wholly above the screen by more than MARGIN, then adds more until the top
// edge is covered. The margin keeps a chunk at the edge from being recycled and recreated on small
// movements back and forth.
void MapBehavior::CheckTopChunks() {
    // The last chunk always stays: an empty column has nothing to grow from.
    while (loadedChunks_.size() > 1 && HighestLoadedChunk()->Position() > 1 + MARGIN) {
        DestroyChunk(HighestLoadedChunk());
        loadedChunks_.pop_back();
    }
    while (HighestLoadedChunk()->Top() <= 1) {
        MapChunkBehavior* top = HighestLoadedChunk();
        MapChunkBehavior* next = CreateChunk(top->ChunkId() + 1, top->StartLevelCount() + top->LevelsCount());
        next->SetPosition(top->Top());
        loadedChunks_.push_back(next);
    }
}

// Mirrors CheckTopChunks at the lower edge, but stops at chunk 0, which has nothing below it. It
// also resets the base for the next drag step.
void MapBehavior::CheckBottomChunks() {
    while (loadedChunks_.size() > 1 && LowestLoadedChunk()->Top() < -MARGIN) {
        DestroyChunk(LowestLoadedChunk());
        loadedChunks_.erase(loadedChunks_.begin());
    }
    while (LowestLoadedChunk()->Position() >= 0 && LowestLoadedChunk()->ChunkId() != 0) {
        MapChunkBehavior* low = LowestLoadedChunk();
        const int id = low->ChunkId() - 1;
        const int count = static_cast<int>(data_.chunks[id % data_.chunks.size()].nodes.size());
        // The level count runs backwards here: a chunk starting at 7 with 4 levels below it gives
        // a start of 3.
        MapChunkBehavior* prev = CreateChunk(id, low->StartLevelCount() - count);
        prev->SetPosition(low->Position() - prev->AdjustedHeight());
        loadedChunks_.insert(loadedChunks_.begin(), prev);
    }
    // Each drag step moves the map by the pointer's movement since the previous step.
    mousePressPosY_ = PointerY();
    mouseMoveDeltaY_ = 0;
    currentLowestChunkPosY_ = LowestLoadedChunk()->Position();
}

bool MapBehavior::PressIsOnMap() const {
    // Presses on the menu's buttons, or on a page or popup over the map, are not drags of the map.
    for (Platform::GameObject* o = Platform::EventSystem::RaycastObject(Input::pointerDownPosition()); o; o = o->parent())
        if (o == &gameObject()) return true;
    return false;
}

// Returns the lowest and highest level numbers on screen, counted from 1, or 0 and 0 if none is
// visible. Inactive levels are left out.
std::pair<int, int> MapBehavior::VisibleLevels() const {
    int low = 0, high = 0;
    for (const MapChunkBehavior* c : loadedChunks_)
        for (int i = 0; i < c->LevelsCount(); ++i) {
            const float y = c->Position() + c->levelHeights[i] * c->AdjustedHeight();
            if (y < 0 || y > 1 || !c->levels[i]->gameObject().activeSelf()) continue;
            // In a chunk that starts after 7 levels, index 2 is level 10.
            const int n = c->StartLevelCount() + i + 1;
            if (!low || n < low) low = n;
            high = std::max(high, n);
        }
    return {low, high};
}

// Reports once per movement, when neither a finger nor a tween moves the map. The flag is cleared
// first, so a listener that leads back here does not raise the event again.
void MapBehavior::CheckRest() {
    if (!moved_ || isMouseDown_ || IsSettling()) return;
    moved_ = false;
    const auto [low, high] = VisibleLevels();
    Events<UIEvent::MapRest>::Raise({low, high});
    if (onRest) onRest();
}

void MapBehavior::Update(float) {
    if (loadedChunks_.empty()) return;
    const float L = data_.firstChunkMaxLevelVerticalOffset;
    const float T = data_.lastLevelVerticalOffset;
    if (Input::GetPointerDown()) {
        // A press elsewhere leaves a running glide alone.
        if (!PressIsOnMap()) {
            isMouseDown_ = false;
            CheckRest();
            return;
        }
        mousePressPosY_ = mousePrevFramePosY_ = PointerY();
        // A tap inside one frame is over already.
        isMouseDown_ = Input::GetPointer();
        // The springs move the column without updating this value, so it is read afresh before a
        // drag builds on it.
        currentLowestChunkPosY_ = LowestLoadedChunk()->Position();
        if (IsSettling()) moved_ = true;  // stopped mid-glide: it rests where the finger leaves it
        TweenExtensions::KillActive(rubberCase_);
        CheckRest();
        return;
    }
    // Hold and release count only after a press on the map: a stale release must not fling it.
    if (!isMouseDown_) {
        CheckRest();
        return;
    }
    if (Input::GetPointerUp()) {
        isMouseDown_ = false;
        // The lower limit is tested first, then the end of a finite list. Only a map with neither
        // in play can be flung.
        if (LowestLoadedChunk()->ChunkId() == 0 && LowestLoadedChunk()->Position() > L) {
            BottomRubber();
        } else if (MapChunkBehavior* end = FirstChunkWithDisabledLevel()) {
            // No fling while the end of the list is loaded.
            if (end->FirstDisabledLevelPostion() <= T) TopRubber(end);
        } else {
            mouseReleasePosY_ = PointerY();
            // The pointer's movement since the last drag frame serves as the fling's starting
            // speed.
            const float d = mouseReleasePosY_ - mousePrevFramePosY_;
            if (std::abs(d) > MIN_FLING) ContinuousScroll(d);
        }
        CheckRest();
        return;
    }
    const float y = PointerY();
    mouseMoveDeltaY_ = y - mousePressPosY_;
    // A press held still does not count as a movement, so it causes no rest event.
    if (y != mousePrevFramePosY_) moved_ = true;
    mousePrevFramePosY_ = y;
    ScrollMap();
}

// The tween runs the step size, not the position, from d down to 0 and adds it to the column on
// each update. Its duration grows with the speed up to a second: 0.03 lasts 0.3 s, 0.2 lasts 1 s.
void MapBehavior::ContinuousScroll(float d) {
    TweenExtensions::KillActive(rubberCase_);
    rubberCase_ = Tween::DoFloat(d, 0, std::min(10 * std::abs(d), 1.0f), [this](float v) {
                      mouseMoveDeltaY_ += v;
                      const float before = currentLowestChunkPosY_;
                      ScrollMap();
                      const float now = currentLowestChunkPosY_;
                      const float tolerance = std::max(1e-6f * std::max(std::abs(before), std::abs(now)),
                                                       8 * std::numeric_limits<float>::min());
                      // Ends the fling early once a step no longer moves the column, as when a
                      // limit holds it. The tolerance scales with the position and has a tiny
                      // floor for positions near 0.
                      if (std::abs(now - before) < tolerance) {
                          rubberCase_->Kill();
                          FlingDone();
                      }
                  });
    rubberCase_->SetEasing(Ease::Type::SineOut);
    rubberCase_->OnComplete([this] { FlingDone(); });
}

// Makes the same choice as a release: spring back if a limit was passed, otherwise stay put.
void MapBehavior::FlingDone() {
    if (LowestLoadedChunk()->ChunkId() == 0 && LowestLoadedChunk()->Position() > data_.firstChunkMaxLevelVerticalOffset) {
        BottomRubber();
    } else if (MapChunkBehavior* end = FirstChunkWithDisabledLevel()) {
        if (end->FirstDisabledLevelPostion() <= data_.lastLevelVerticalOffset) TopRubber(end);
    }
}

// Brings the first chunk back down to its limit. The loaded chunks are not rechecked on the way.
void MapBehavior::BottomRubber() {
    TweenExtensions::KillActive(rubberCase_);
    rubberCase_ = Tween::DoFloat(LowestLoadedChunk()->Position(), data_.firstChunkMaxLevelVerticalOffset, 0.3f,
                                 [this](float v) { SetChunksPosition(v); });
    rubberCase_->SetEasing(Ease::Type::QuadOut);
}

void MapBehavior::TopRubber(MapChunkBehavior* chunk) {
    TweenExtensions::KillActive(rubberCase_);
    const float T = data_.lastLevelVerticalOffset;
    const float fd = chunk->FirstDisabledLevelPostion();
    // The lowest chunk's final position. With it at -0.5, the end at 0.7 and T at 0.8, r is -0.4;
    // the tween from 0.7 to 0.8 then moves the column from -0.5 to -0.4 without a jump at the
    // start.
    const float r = currentLowestChunkPosY_ + T - fd;
    rubberCase_ = Tween::DoFloat(fd, T, 0.3f, [this, r, T](float v) { SetChunksPosition(r - T + v); });
    rubberCase_->SetEasing(Ease::Type::QuadOut);
}

}  // namespace Tallowick
