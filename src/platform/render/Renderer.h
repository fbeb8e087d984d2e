// A render target with its SDL renderer: a window, or an offscreen image for headless runs.
//
// All positions here are screen pixels with the origin at the bottom-left corner, y up (see Camera.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/QuadRaster.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureCache.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Platform {

struct WindowOptions {
    std::string title = "Tallowick";
    int width = 720;  // portrait by default
    int height = 1280;
    bool resizable = true;
    bool hidden = false;
};

// One sprite draw in screen terms.
struct SpriteDraw {
    Vector2 position;  // where the sprite's pivot lands
    Vector2 size;      // pixels, before rotation
    float angle = 0;   // degrees, counter-clockwise
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::White();
};

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
};

class Renderer {
public:
    // nullptr, with the reason logged, when the window or its renderer cannot be made.
    static std::unique_ptr<Renderer> CreateWindowed(const WindowOptions& options = {});
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool windowed() const { return window_ != nullptr; }
    // Output size in pixels (a window's drawable size, which can exceed its size in points).
    int width() const { return width_; }
    int height() const { return height_; }
    // Re-reads the output size; call after the window was resized.
    void RefreshSize();
    const std::string& driverName() const { return driver_; }

    void Clear(Color color);
    // `next`: a sprite drawn later this frame over this one (nullptr: none); what its opaque middle will hide
    // of this one need not be drawn.
    void DrawSprite(const Sprite& sprite, const SpriteDraw& draw, const Sprite* next = nullptr,
                    const SpriteDraw* nextDraw = nullptr);
    // Makes what drawing this sprite so will need (its texture, its drawn form) without drawing it.
    void PrepareSprite(const Sprite& sprite, const SpriteDraw& draw);
    // An axis-aligned rectangle from its bottom-left corner.
    void FillRect(Vector2 bottomLeft, Vector2 size, Color color);
    // A fill in screen pixels from the top left, blended as the draw blend mode does; false
    // when it must go through the renderer (a window, a texture target, clipping or scaling).
    bool FillBlended(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Part of a texture (sx, sy, w x h) copied unscaled onto the offscreen image at x, y from the top left,
    // with the pixels SDL's own copy gives: blended at `alpha`, or put in place (`blend` false, alpha 255).
    // False when it must go through the renderer (a window, a target, a texture that cannot be read); the
    // texture's colour and alpha mods are not looked at.
    bool CopyTexture(SDL_Texture* texture, int sx, int sy, int w, int h, int x, int y, uint8_t alpha,
                     bool blend);
    // The offscreen image is written as it is shown (no target texture, clipping or scaling).
    bool BlendsDirectly() const;
    // Pixels of our own (straight-alpha ARGB8888) onto the offscreen image at x, y, cut to it, a blend at
    // `alpha` (not for BlendScaled); false when it must go through the renderer.
    enum class Put { Copy, Blend, BlendScaled };
    bool CopyPixels(const uint32_t* pixels, int pitch, int w, int h, int x, int y, Put how,
                    uint8_t alpha = 255);
    // Quads of one texture (its straight-alpha RGBA bytes), each in its own colour, blended onto the
    // offscreen image; false when they must go through the renderer.
    bool BlendQuads(const uint8_t* rgba, int width, int height, const BlendQuad* quads, int count);
    // Shows the frame (windows only; offscreen images keep it as it is).
    void Present();

    // Reads what has been drawn so far this frame (for a window: before Present).
    Pixel ReadPixel(int x, int y);
    // Rows from the top, RGBA bytes.
    bool ReadPixels(std::vector<uint8_t>& rgba);
    bool SavePng(const std::string& path);

    TextureCache& textures() { return *textures_; }
    // For the engine layer's own drawing (the UI toolkit); game code never needs it.
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    Renderer() = default;
    bool Finish();  // shared tail of the two factories
    bool FormKeyFor(const Sprite& sprite, const SpriteDraw& d, FormKey& key) const;
    // Where a form's top-left corner lands for this draw.
    void FormPlace(const DrawnForm& form, const Sprite& sprite, const SpriteDraw& d, int& x, int& y) const;
    void DrawForm(const DrawnForm& form, const Sprite& sprite, const SpriteDraw& d);
    // A picture that changes every frame, made straight onto the offscreen image.
    bool DrawDirect(const FormKey& key, SDL_Texture* device, const Sprite& sprite, const SpriteDraw& d,
                    const Sprite* next, const SpriteDraw* nextDraw);
    void DrawFormAt(const DrawnForm& form, int x, int y, uint8_t alpha);
    // Runs `draw` on the locked offscreen image, given a target of it at x, y with a fade, once what is
    // queued has landed so the drawing keeps its place in the order; false when the image cannot be locked.
    template <typename Draw>
    bool OnFrame(int x, int y, uint8_t alpha, Draw&& draw);
    // The form copied onto the offscreen image with our own blend (false: it must go through SDL).
    bool CopyFormAt(const DrawnForm& form, int x, int y, uint8_t alpha);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    int width_ = 0;
    int height_ = 0;
    bool videoInit_ = false;
    std::string driver_;
};

}  // namespace Platform
