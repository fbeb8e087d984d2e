/*
 * Builds one sorted list of visible sprites and drawables per frame, draws it through the main
 * camera, then runs the later passes over the result. RenderFrame drives it: a suspended frame
 * only syncs the cameras, while any other goes through Draw, an optional screenshot and Present.
 * Draw refills scratch_ through CollectDrawList, and CoverOf and PrepareSprites read that list, so
 * they must come after it. stale_ ties the two paths together: a skipped frame sets it, Draw
 * clears it, and SaveScreenshot redraws when it is set.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/loop/App.h"
#include "platform/render/Camera.h"
#include "platform/render/SortedDrawable.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Log.h"

namespace Platform {

RenderSystem::RenderSystem(Renderer& renderer) : renderer_(renderer) {
    scratch_.reserve(256);
    current_ = this;
}

RenderSystem::~RenderSystem() {
    *alive_ = false;
    // A newer system may have taken over already; destroying an older one must not unregister it.
    if (current_ == this) current_ = nullptr;
}

void RenderSystem::AttachTo(App& app) {
    // The callback can outlive this object, so it holds only a weak reference to the flag. Once
    // the system is gone the lock fails and `this` is never touched.
    std::weak_ptr<bool> alive = alive_;
    app.OnRender([this, alive] {
        if (auto a = alive.lock(); a && *a) RenderFrame();
    });
}

int RenderSystem::AddPass(int order, DrawPass pass) {
    // Draw is iterating over passes_ at that time, and an insertion could move its storage.
    assert(!drawingPasses_ && "passes cannot be added while they draw");
    const int id = nextPassId_++;
    // upper_bound finds the place after equal orders: with 0, 5, 9 present, a new 5 goes between 5
    // and 9.
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                               [](int o, const Pass& p) { return o < p.order; });
    passes_.insert(at, Pass{id, order, std::move(pass)});
    return id;
}

void RenderSystem::RemovePass(int id) {
    assert(!drawingPasses_ && "passes cannot be removed while they draw");
    std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

void RenderSystem::CollectDrawList(const Camera& camera, std::vector<DrawItem>& out) {
    out.clear();
    const Vector3 eye = camera.transform().position();
    const float ppu = camera.pixelsPerUnit();
    const float w = static_cast<float>(camera.pixelWidth());
    const float h = static_cast<float>(camera.pixelHeight());
    for (const SpriteRenderer* sr : SpriteRenderer::all()) {
        const Sprite& sprite = sr->sprite();
        if (!sprite.valid() || sr->color().a <= 0) continue;
        const Transform& t = sr->transform();
        const Vector3 origin = t.position();
        // The camera looks along +z, so a larger z is farther away.
        const float depth = origin.z - eye.z;
        if (depth < camera.nearClipPlane() || depth > camera.farClipPlane()) continue;
        // The object's world axes on the board plane give the on-screen angle, size and mirroring.
        const Vector3 ax = t.TransformPoint({1, 0, 0}) - origin;
        const Vector3 ay = t.TransformPoint({0, 1, 0}) - origin;
        const float lenX = std::sqrt(ax.x * ax.x + ax.y * ax.y);
        if (lenX < 1e-6f) continue;
        // The cross product over lenX gives the height at right angles to the x axis. With ax =
        // (2, 0) and ay = (0, -3) it is -6 / 2 = -3: three units high and mirrored.
        const float perpY = (ax.x * ay.y - ax.y * ay.x) / lenX;  // y extent across the x axis, signed
        if (std::fabs(perpY) < 1e-6f) continue;
        const Vector2 worldSize = sprite.size();
        SpriteDraw d;
        d.size = {worldSize.x * lenX * ppu, worldSize.y * std::fabs(perpY) * ppu};
        d.angle = std::atan2(ax.y, ax.x) * RAD2DEG;
        d.flipX = sr->flipX();
        // A mirrored object flips once more, cancelling a flip of its own. Mirroring in x alone
        // gives ax = (-1, 0): an angle of 180 with perpY = -1, and a half turn plus a vertical
        // flip is that same mirroring.
        d.flipY = sr->flipY() != (perpY < 0);
        d.tint = sr->color();
        d.position = {(origin.x - eye.x) * ppu + w * 0.5f, (origin.y - eye.y) * ppu + h * 0.5f};
        // Cull by the farthest corner from the pivot, whatever the rotation.
        const float rx = std::max(sprite.pivot.x, 1 - sprite.pivot.x) * d.size.x;
        const float ry = std::max(sprite.pivot.y, 1 - sprite.pivot.y) * d.size.y;
        // For a centred pivot and a 60 x 80 sprite this is sqrt(30² + 40²) = 50, so it is dropped
        // once its pivot is over 50 pixels outside the screen.
        const float reach = std::sqrt(rx * rx + ry * ry);
        if (d.position.x + reach < 0 || d.position.x - reach > w || d.position.y + reach < 0 ||
            d.position.y - reach > h)
            continue;
        out.push_back(
            DrawItem{sr->sortingLayer(), sr->sortingOrder(), origin.z, sr->enableSequence(), sr, d});
    }
    // Drawables skip the depth and reach tests above; the renderer stays null, so readers of the
    // list must check which kind an item is.
    for (const SortedDrawable* d : SortedDrawable::all()) {
        if (!d->HasSomethingToDraw()) continue;
        out.push_back(DrawItem{d->sortingLayer(), d->sortingOrder(), d->sortingZ(), d->sortingSequence(), nullptr,
                               SpriteDraw{}, d});
    }
    // A total order (the sequence is unique), so std::sort is as stable as stable_sort without its buffer.
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Farther items come first, so that nearer ones are painted over them.
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    });
}

// The item at index must be a sprite, since its renderer is used unchecked.
const RenderSystem::DrawItem* RenderSystem::CoverOf(std::size_t index) const {
    // A sprite drawn later on top hides what it covers whatever came between: the parent's own sprite over
    // a child drawn below it (a plank over its shadow).
    const Transform* parent = scratch_[index].renderer->transform().parent();
    if (!parent) return nullptr;
    // List order is draw order, so only later entries can lie on top. A parent that was culled is
    // not in the list and yields nullptr.
    for (std::size_t j = index + 1; j < scratch_.size(); ++j)
        if (scratch_[j].renderer && &scratch_[j].renderer->transform() == parent) return &scratch_[j];
    return nullptr;
}

// Each covered frame starts again from the front of the list; cheap look-ups for finished sprites
// let the budget reach further each time.
void RenderSystem::PrepareSprites() {
    const auto now = [] { return std::chrono::steady_clock::now(); };
    const auto until = now() + std::chrono::microseconds(static_cast<int64_t>(PREPARE_BUDGET_MS * 1000));
    // Ready ones cost a look-up; the budget is checked after each so one large picture cannot stall many.
    for (const DrawItem& item : scratch_) {
        if (item.drawable) continue;  // drawn fresh each frame, nothing to make ahead
        renderer_.PrepareSprite(item.renderer->sprite(), item.draw);
        // At least one sprite is handled per frame, so the last one may overrun the budget.
        if (now() >= until) break;
    }
}

void RenderSystem::SyncCameras() {
    renderer_.RefreshSize();
    for (Camera* c : Camera::allCameras())
        c->SetTargetSize(renderer_.width(), renderer_.height());
}

void RenderSystem::Draw() {
    // Camera sizes must be current before the list is built, as positions and culling depend on
    // them.
    SyncCameras();
    if (DrawnForms* forms = renderer_.textures().forms()) forms->NextFrame();
    Camera* camera = Camera::main();
    spritesDrawn_ = 0;
    if (camera) {
        renderer_.Clear(camera->backgroundColor());
        CollectDrawList(*camera, scratch_);
        if (covers_ > 0) {
            PrepareSprites();
        } else {
            for (std::size_t i = 0; i < scratch_.size(); ++i) {
                const DrawItem& item = scratch_[i];
                if (item.drawable) {
                    item.drawable->Draw(renderer_, *camera);
                    continue;
                }
                const DrawItem* over = CoverOf(i);
                renderer_.DrawSprite(item.renderer->sprite(), item.draw, over ? &over->renderer->sprite() : nullptr,
                                     over ? &over->draw : nullptr);
            }
            spritesDrawn_ = static_cast<int>(scratch_.size());
        }
    } else {
        // Passes alone are a valid scene, so the warning waits for a frame with neither camera nor
        // passes, and appears once.
        if (!warnedNoCamera_ && passes_.empty())
            Log::Warning("RenderSystem: there is no main camera; no sprites are drawn.");
        warnedNoCamera_ = warnedNoCamera_ || passes_.empty();
        renderer_.Clear(Color::Black());
    }
    drawingPasses_ = true;
    for (Pass& p : passes_)
        p.pass(renderer_);
    drawingPasses_ = false;
    stale_ = false;
}

void RenderSystem::RenderFrame() {
    if (suspended_) {
        SyncCameras();
        stale_ = true;
        return;
    }
    Draw();
    // A request made while suspended stays pending until a frame is really drawn. It is cleared
    // even if writing fails, so there is no retry.
    if (!pendingShot_.empty()) {
        renderer_.SavePng(pendingShot_);
        pendingShot_.clear();
    }
    renderer_.Present();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    // A window's back buffer is undefined after it was shown, so draw the same picture again.
    if (renderer_.windowed() || stale_) Draw();
    return renderer_.SavePng(path);
}

}  // namespace Platform
