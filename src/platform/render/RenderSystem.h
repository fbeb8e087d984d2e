// The frame's drawing: every enabled sprite renderer through the main camera, then the later passes
// (the UI toolkit's canvases), into one Renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace Platform {

class App;
class Camera;
class SortedDrawable;
class SpriteRenderer;

class RenderSystem {
public:
    using DrawPass = std::function<void(Renderer&)>;

    explicit RenderSystem(Renderer& renderer);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The system drawing the frames (the last one made), or nullptr.
    static RenderSystem* Current() { return current_; }
    // Unique per system in a process: a new one may reuse a destroyed one's address, never its id.
    uint64_t id() const { return id_; }
    Renderer& renderer() { return renderer_; }
    // Draws at the end of each of the app's frames from now on; safe if this system goes first.
    void AttachTo(App& app);
    // Clear, sprites, later passes, a requested screenshot, present.
    void RenderFrame();
    // While suspended, frames only keep the cameras' target sizes current; nothing is drawn. Headless runs
    // use it to draw only the frame they keep.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    // Runs after the sprites, lower order first (equal orders: the one added first). Returns an id.
    // A pass must not add or remove passes while it draws.
    int AddPass(int order, DrawPass pass);
    void RemovePass(int id);
    bool HasPass(int id) const {
        for (const Pass& p : passes_)
            if (p.id == id) return true;
        return false;
    }

    // An opaque page over the whole screen (a loading screen, a cover between stages) hides the sprites:
    // while one is up they are not drawn, and what drawing them will need is made instead, a little each
    // frame, so the frame that shows them again costs no more than any other. Calls pair up.
    void PushCover() { ++covers_; }
    void PopCover() { covers_ = covers_ > 0 ? covers_ - 1 : 0; }
    bool covered() const { return covers_ > 0; }
    // A cover over the passes as well (the loading screen, drawn by a pass of its own): the passes below
    // it draw only a share of what they hold each frame, enough to have it made when the cover lifts.
    void PushScreenCover() {
        ++screenCovers_;
        PushCover();
    }
    void PopScreenCover() {
        if (screenCovers_ == 0) return;
        --screenCovers_;
        PopCover();
    }
    bool screenCovered() const { return screenCovers_ > 0; }
    // Milliseconds of that making per covered frame.
    static constexpr double PREPARE_BUDGET_MS = 2.0;

    // Written at the end of the next frame, before it is shown.
    void RequestScreenshot(std::string path) { pendingShot_ = std::move(path); }
    // Writes the current picture now: the last frame of an offscreen target (drawn now if frames were
    // skipped since), or a window's scene redrawn.
    bool SaveScreenshot(const std::string& path);

    // Sprites that the last frame drew (after culling).
    int spritesDrawn() const { return spritesDrawn_; }

    struct DrawItem {
        int layer;
        int order;
        float z;
        uint64_t sequence;
        const SpriteRenderer* renderer;  // null for a drawable
        SpriteDraw draw;
        const SortedDrawable* drawable = nullptr;
    };
    // Back-to-front list of what camera sees; reuses out's storage (no allocation once it has grown).
    static void CollectDrawList(const Camera& camera, std::vector<DrawItem>& out);

private:
    // The sprite drawn later that is known to lie over this one's picture, or nullptr.
    const DrawItem* CoverOf(std::size_t index) const;
    void SyncCameras();
    void PrepareSprites();
    void Draw();
    struct Pass {
        int id;
        int order;
        DrawPass pass;
    };

    static inline RenderSystem* current_ = nullptr;
    static inline uint64_t lastId_ = 0;
    uint64_t id_ = ++lastId_;
    Renderer& renderer_;
    std::vector<DrawItem> scratch_;
    std::vector<Pass> passes_;
    int nextPassId_ = 1;
    std::string pendingShot_;
    int spritesDrawn_ = 0;
    bool warnedNoCamera_ = false;
    bool drawingPasses_ = false;
    bool suspended_ = false;
    int covers_ = 0;
    int screenCovers_ = 0;
    bool stale_ = true;  // the target does not show the latest frame
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform
