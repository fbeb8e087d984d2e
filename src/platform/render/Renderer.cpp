#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/FormRaster.h"
#include "platform/render/Texture.h"
#include "platform/util/Log.h"

namespace Platform {

static uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const WindowOptions& options) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Renderer: the video system could not start: {}", SDL_GetError());
        return nullptr;
    }
    r->videoInit_ = true;
    // Sprites are drawn in order with no depth test: a depth or stencil buffer would be a second
    // screen-sized image nothing reads.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    r->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.width), std::max(1, options.height), flags);
    if (!r->window_) {
        Log::Error("Renderer: the window could not be made: {}", SDL_GetError());
        return nullptr;
    }
    // Frames are paced by the loop, not by the display.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Fixed-function drawing does all the 2D renderer needs; its shaders would pull in the driver's shader
    // compiler, which keeps about 20 MB of built-in functions for the life of the process.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    // A software renderer on X11 otherwise shows its frames through a GL texture: the driver's whole cost
    // on top of its own. X11 shows a window image directly (elsewhere SDL may have only the texture way).
    if (const char* video = SDL_GetCurrentVideoDriver(); video && std::strcmp(video, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log::Error("Renderer: no renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    if (!r->Finish()) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    // ARGB: the layout SDL's software blending and filling have their fast loops for (twice the speed of
    // RGBA); reading the frame converts.
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Log::Error("Renderer: the offscreen image {}x{} could not be made: {}", width, height,
                   SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Log::Error("Renderer: no software renderer for the offscreen image: {}", SDL_GetError());
        return nullptr;
    }
    if (!r->Finish()) return nullptr;
    return r;
}

bool Renderer::Finish() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) driver_ = info.name;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textures_ = std::make_unique<TextureCache>(renderer_);
    RefreshSize();
    return true;
}

Renderer::~Renderer() {
    textures_.reset();  // device textures go before their renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last user of SDL also lets it release what the video system pulled in (the session bus).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void Renderer::RefreshSize() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (surface_) {
            w = surface_->w;
            h = surface_->h;
        } else if (window_) {
            SDL_GetWindowSize(window_, &w, &h);
        }
    }
    const bool resized = std::max(1, w) != width_ || std::max(1, h) != height_;
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    // Room for a few frames' worth of drawn forms: the board, the planks and the pieces, with space to spare.
    DrawnForms* forms = textures_ ? textures_->forms() : nullptr;
    if (forms && resized)
        forms->SetBudget(std::max<std::size_t>(8u << 20, static_cast<std::size_t>(width_) * height_ * 4 * 3));
}

void Renderer::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(renderer_);
}

bool Renderer::FormKeyFor(const Sprite& sprite, const SpriteDraw& d, FormKey& key) const {
    // Whole pixels the way SDL's own copy takes them (truncated), so unturned forms land exactly there.
    const int w = static_cast<int>(d.size.x);
    const int h = static_cast<int>(d.size.y);
    if (w <= 0 || h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    if (d.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (d.flipY) flip |= SDL_FLIP_VERTICAL;
    const uint32_t rgba =
        static_cast<uint32_t>(ToByte(d.tint.r)) << 24 | static_cast<uint32_t>(ToByte(d.tint.g)) << 16 |
        static_cast<uint32_t>(ToByte(d.tint.b)) << 8 | 0xFF;  // a fade is applied when drawn
    key = FormKey{sprite.texture->serial(),
                  sprite.rect.x,
                  sprite.rect.y,
                  sprite.rect.width,
                  sprite.rect.height,
                  w,
                  h,
                  DrawnForms::Turn(d.angle, w, h),
                  rgba,
                  static_cast<uint8_t>(flip)};
    return true;
}

void Renderer::PrepareSprite(const Sprite& sprite, const SpriteDraw& d) {
    if (!sprite.valid() || d.size.x <= 0 || d.size.y <= 0 || d.tint.a <= 0) return;
    if (!textures_->Prepare(*sprite.texture)) return;  // still being rasterised; a later frame goes on
    DrawnForms* forms = textures_->forms();
    FormKey key;
    if (!forms || !FormKeyFor(sprite, d, key)) return;
    const DeviceTexture device = textures_->Get(*sprite.texture);
    if (device.texture) forms->Get(key, device.texture, device.opaque, true);
}

void Renderer::DrawSprite(const Sprite& sprite, const SpriteDraw& d, const Sprite* next,
                          const SpriteDraw* nextDraw) {
    if (!sprite.valid() || d.size.x <= 0 || d.size.y <= 0 || d.tint.a <= 0) return;
    const DeviceTexture device = textures_->Get(*sprite.texture);
    SDL_Texture* tex = device.texture;
    if (!tex) return;
    DrawnForms* forms = textures_->forms();
    FormKey key;
    if (forms && FormKeyFor(sprite, d, key)) {
        bool direct = false;
        if (const DrawnForm* form =
                forms->Get(key, tex, device.opaque, false, BlendsDirectly() ? &direct : nullptr)) {
            DrawForm(*form, sprite, d);
            return;
        }
        if (direct && DrawDirect(key, tex, sprite, d, next, nextDraw)) return;
    }

    // Copying beats blending by far in software; an opaque texture only needs blending to fade, or when
    // turned (the corners of the turned image are clear).
    const bool copy = device.opaque && d.tint.a >= 1 && d.angle == 0;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, ToByte(d.tint.r), ToByte(d.tint.g), ToByte(d.tint.b));
    SDL_SetTextureAlphaMod(tex, ToByte(d.tint.a));
    const SDL_Rect src{sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height};
    // The pivot's place inside the drawn rectangle, in SDL's top-left terms, after mirroring.
    const float cx = (d.flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x) * d.size.x;
    const float cy = (d.flipY ? sprite.pivot.y : 1.0f - sprite.pivot.y) * d.size.y;
    const SDL_FRect dst{d.position.x - cx, (height_ - d.position.y) - cy, d.size.x, d.size.y};
    const SDL_FPoint center{cx, cy};
    int flip = SDL_FLIP_NONE;
    if (d.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (d.flipY) flip |= SDL_FLIP_VERTICAL;
    // SDL turns clockwise on a y-down screen; ours is counter-clockwise on a y-up one.
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, -d.angle, &center, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::FormPlace(const DrawnForm& form, const Sprite& sprite, const SpriteDraw& d, int& x,
                         int& y) const {
    const int w = static_cast<int>(d.size.x), h = static_cast<int>(d.size.y);
    // The pivot, from the picture's centre in y-up pixels, turned with the form: where the centre lands.
    const float px = (d.flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x) - 0.5f;
    const float py = (d.flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y) - 0.5f;
    if (form.angle == 0) {
        const float left = (d.flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x) * d.size.x;
        const float top = (d.flipY ? sprite.pivot.y : 1.0f - sprite.pivot.y) * d.size.y;
        x = static_cast<int>(d.position.x - left);
        y = static_cast<int>((height_ - d.position.y) - top);
        return;
    }
    const float a = form.angle * DEG2RAD;
    const float ox = px * w, oy = py * h;
    const float cx = d.position.x - (ox * std::cos(a) - oy * std::sin(a));
    const float cy = (height_ - d.position.y) + (ox * std::sin(a) + oy * std::cos(a));
    x = static_cast<int>(std::lround(cx - form.width * 0.5f));
    y = static_cast<int>(std::lround(cy - form.height * 0.5f));
}

void Renderer::DrawForm(const DrawnForm& form, const Sprite& sprite, const SpriteDraw& d) {
    int x = 0, y = 0;
    FormPlace(form, sprite, d, x, y);
    DrawFormAt(form, x, y, ToByte(d.tint.a));
}

template <typename Draw>
bool Renderer::OnFrame(int x, int y, uint8_t alpha, Draw&& draw) {
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return false;
    const FormTarget target{
        static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, surface_->w, surface_->h, x, y, alpha};
    const bool ok = draw(target);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return ok;
}

bool Renderer::DrawDirect(const FormKey& key, SDL_Texture* device, const Sprite& sprite, const SpriteDraw& d,
                          const Sprite* next, const SpriteDraw* nextDraw) {
    DrawnForm box;
    box.angle = DrawnForms::Bounds(key, box.width, box.height);
    int x = 0, y = 0;
    FormPlace(box, sprite, d, x, y);
    // A plank's shadow is mostly under the plank drawn next: unfaded and ready, it hides that part whole.
    FormKey cover;
    int coverX = 0, coverY = 0;
    const bool covered = next && nextDraw && next->valid() && ToByte(nextDraw->tint.a) == 255 &&
                         nextDraw->size.x > 0 && nextDraw->size.y > 0 &&
                         textures_->Get(*next->texture).texture && FormKeyFor(*next, *nextDraw, cover);
    if (covered) {
        DrawnForm coverBox;
        coverBox.angle = DrawnForms::Bounds(cover, coverBox.width, coverBox.height);
        FormPlace(coverBox, *next, *nextDraw, coverX, coverY);
    }
    return OnFrame(x, y, ToByte(d.tint.a), [&](const FormTarget& target) {
        return textures_->forms()->BlendInto(key, device, target, covered ? &cover : nullptr, coverX, coverY);
    });
}

bool Renderer::CopyFormAt(const DrawnForm& form, int x, int y, uint8_t alpha) {
    if (alpha < 255 || form.innerW <= 0)
        return CopyTexture(form.texture, 0, 0, form.width, form.height, x, y, alpha,
                           alpha < 255 || !form.opaque);
    // The opaque middle is copied; only the rim around it is blended.
    const int ix = form.innerX, iy = form.innerY, iw = form.innerW, ih = form.innerH;
    const struct {
        int x, y, w, h;
        bool blend;
    } parts[] = {{ix, iy, iw, ih, false},
                 {0, 0, form.width, iy, true},
                 {0, iy + ih, form.width, form.height - iy - ih, true},
                 {0, iy, ix, ih, true},
                 {ix + iw, iy, form.width - ix - iw, ih, true}};
    // The first part tells whether the texture can be read at all; the rest cannot fail after it.
    if (!CopyTexture(form.texture, parts[0].x, parts[0].y, parts[0].w, parts[0].h, x + ix, y + iy, 255,
                     false))
        return false;
    for (std::size_t i = 1; i < std::size(parts); ++i)
        if (parts[i].w > 0 && parts[i].h > 0)
            CopyTexture(form.texture, parts[i].x, parts[i].y, parts[i].w, parts[i].h, x + parts[i].x,
                        y + parts[i].y, 255, parts[i].blend);
    return true;
}

bool Renderer::CopyTexture(SDL_Texture* texture, int sx, int sy, int w, int h, int x, int y, uint8_t alpha,
                           bool blend) {
    if (!BlendsDirectly()) return false;
    // Only a streaming texture of the frame's layout can be read: anything else goes the renderer's way.
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || sx < 0 || sy < 0 || w <= 0 || h <= 0 || sx + w > tw ||
        sy + h > th)
        return false;
    // Queued draws of this texture land before it is locked.
    SDL_RenderFlush(renderer_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const int stride = pitch / 4;
    const bool ok = CopyPixels(static_cast<const uint32_t*>(pixels) + static_cast<long>(sy) * stride + sx,
                               stride, w, h, x, y, blend ? Put::Blend : Put::Copy, alpha);
    SDL_UnlockTexture(texture);
    return ok;
}

void Renderer::DrawFormAt(const DrawnForm& form, int x, int y, uint8_t alpha) {
    if (CopyFormAt(form, x, y, alpha)) return;
    if (alpha < 255) {
        // Fading: one picture for every step of the fade, blended at the fade's strength.
        const SDL_Rect src{0, 0, form.width, form.height};
        const SDL_Rect dst{x, y, form.width, form.height};
        SDL_SetTextureBlendMode(form.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(form.texture, alpha);
        SDL_RenderCopy(renderer_, form.texture, &src, &dst);
        SDL_SetTextureAlphaMod(form.texture, 255);
        SDL_SetTextureBlendMode(form.texture, form.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return;
    }
    if (form.innerW <= 0) {
        const SDL_Rect src{0, 0, form.width, form.height};
        const SDL_Rect dst{x, y, form.width, form.height};
        SDL_RenderCopy(renderer_, form.texture, &src, &dst);
        return;
    }
    // The opaque middle is copied; only the rim around it is blended.
    const auto part = [&](int sx, int sy, int sw, int sh, SDL_BlendMode mode) {
        if (sw <= 0 || sh <= 0) return;
        SDL_SetTextureBlendMode(form.texture, mode);
        const SDL_Rect src{sx, sy, sw, sh};
        const SDL_Rect dst{x + sx, y + sy, sw, sh};
        SDL_RenderCopy(renderer_, form.texture, &src, &dst);
    };
    const int ix = form.innerX, iy = form.innerY, iw = form.innerW, ih = form.innerH;
    part(ix, iy, iw, ih, SDL_BLENDMODE_NONE);
    part(0, 0, form.width, iy, SDL_BLENDMODE_BLEND);
    part(0, iy + ih, form.width, form.height - iy - ih, SDL_BLENDMODE_BLEND);
    part(0, iy, ix, ih, SDL_BLENDMODE_BLEND);
    part(ix + iw, iy, form.width - ix - iw, ih, SDL_BLENDMODE_BLEND);
}

void Renderer::FillRect(Vector2 bottomLeft, Vector2 size, Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    const SDL_FRect rect{bottomLeft.x, height_ - bottomLeft.y - size.y, size.x, size.y};
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    // Whole pixels as the software renderer takes them.
    if (mode == SDL_BLENDMODE_BLEND &&
        FillBlended(static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                    std::max(static_cast<int>(rect.h), 1), ToByte(c.r), ToByte(c.g), ToByte(c.b),
                    ToByte(c.a)))
        return;
    SDL_RenderFillRectF(renderer_, &rect);
}

bool Renderer::CopyPixels(const uint32_t* pixels, int pitch, int w, int h, int x, int y, Put how,
                          uint8_t alpha) {
    if (!BlendsDirectly() || w <= 0 || h <= 0) return false;
    return OnFrame(x, y, alpha, [&](const FormTarget& target) {
        if (how == Put::BlendScaled)
            BlendScaledPicture(pixels, pitch, w, h, target);
        else
            CopyPicture(pixels, pitch, w, h, target, how == Put::Blend);
        return true;
    });
}

bool Renderer::BlendQuads(const uint8_t* rgba, int width, int height, const BlendQuad* quads, int count) {
    if (!BlendsDirectly() || !rgba) return false;
    return OnFrame(0, 0, 255, [&](const FormTarget& target) {
        Platform::BlendQuads(rgba, width, height, quads, count, target);
        return true;
    });
}

bool Renderer::BlendsDirectly() const {
    if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetRenderTarget(renderer_) ||
        SDL_RenderIsClipEnabled(renderer_))
        return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    return sx == 1 && sy == 1 && view.x == 0 && view.y == 0 && view.w == surface_->w && view.h == surface_->h;
}

bool Renderer::FillBlended(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // SDL's software blend fill works a pixel at a time; full-screen fades made whole frames late.
    // Opaque colour blended is that colour: the same loop serves.
    if (a == 0 || !BlendsDirectly()) return false;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, surface_->w), y1 = std::min(y + h, surface_->h);
    if (x0 >= x1 || y0 >= y1) return true;
    return OnFrame(0, 0, 255, [&](const FormTarget& target) {
        // SDL's own sums, so pictures stay the same to the bit; bytes in memory order B G R A.
        const unsigned inv = 255u - a;
        const unsigned add[4] = {b * a / 255u, g * a / 255u, r * a / 255u, a};
        const int bytes = (x1 - x0) * 4;
        // Four pixels at a time in 16-bit lanes (the compiler's vectors); v / 255 is exact below 65535.
        using Lanes = uint16_t __attribute__((vector_size(32)));
        using Bytes = uint8_t __attribute__((vector_size(16)));
        Lanes addLanes{};
        for (int k = 0; k < 16; ++k)
            addLanes[k] = static_cast<uint16_t>(add[k % 4]);
        const auto invLanes = static_cast<uint16_t>(inv);
        for (int row = y0; row < y1; ++row) {
            auto* p = reinterpret_cast<uint8_t*>(target.pixels +
                                                 static_cast<std::ptrdiff_t>(row) * target.pitch + x0);
            int i = 0;
            for (; i + 16 <= bytes; i += 16) {
                Bytes in;
                std::memcpy(&in, p + i, sizeof in);
                const Lanes v = __builtin_convertvector(in, Lanes) * invLanes;
                const Lanes out = ((v + 1 + (v >> 8)) >> 8) + addLanes;
                const Bytes packed = __builtin_convertvector(out, Bytes);
                std::memcpy(p + i, &packed, sizeof packed);
            }
            for (; i < bytes; i += 4)
                for (int k = 0; k < 4; ++k)
                    p[i + k] = static_cast<uint8_t>(p[i + k] * inv / 255u + add[k]);
        }
        return true;
    });
}

void Renderer::Present() {
    if (window_) SDL_RenderPresent(renderer_);
}

Pixel Renderer::ReadPixel(int x, int y) {
    Pixel p;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return p;
    const SDL_Rect rect{x, height_ - 1 - y, 1, 1};
    uint8_t rgba[4] = {0, 0, 0, 0};
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return p;
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) != 0) {
        Log::Error("Renderer: could not read the frame: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool Renderer::SavePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(rgba)) return false;
    // The frame is opaque; a blended edge may leave alpha below 255, which image viewers would show.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width_, height_, 32, width_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Renderer: could not wrap the frame for '{}': {}", path, SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Renderer: could not write the screenshot '{}': {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace Platform
