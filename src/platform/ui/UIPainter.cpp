#include "platform/ui/UIPainter.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/SvgBuilder.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"

namespace Platform {

namespace {

std::vector<SDL_Vertex>& Scratch() {
    static std::vector<SDL_Vertex> v = [] {
        std::vector<SDL_Vertex> x;
        x.reserve(256);
        return x;
    }();
    return v;
}

std::vector<int>& Indices() {
    static std::vector<int> v = [] {
        std::vector<int> x;
        x.reserve(512);
        return x;
    }();
    return v;
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Vertex Vertex(const Renderer& r, const Affine2D& m, Vector2 p, Vector2 uv, SDL_Color c) {
    const Vector2 s = m.Apply(p);
    return SDL_Vertex{SDL_FPoint{s.x, static_cast<float>(r.height()) - s.y}, c, SDL_FPoint{uv.x, uv.y}};
}

SDL_Texture* Device(Renderer& r, const Texture* t) {
    if (!t) return nullptr;
    SDL_Texture* tex = r.textures().Get(*t).texture;
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

void Flush(Renderer& r, SDL_Texture* tex) {
    auto& v = Scratch();
    auto& i = Indices();
    if (!v.empty())
        SDL_RenderGeometry(r.sdlRenderer(), tex, v.data(), static_cast<int>(v.size()),
                           i.empty() ? nullptr : i.data(), static_cast<int>(i.size()));
    v.clear();
    i.clear();
}

void AddQuad(const Renderer& r, const Affine2D& m, Rect q, Vector2 uv0, Vector2 uv1, SDL_Color c) {
    auto& v = Scratch();
    auto& idx = Indices();
    const int base = static_cast<int>(v.size());
    // uv0 is the top-left of the texture window, uv1 the bottom-right.
    v.push_back(Vertex(r, m, {q.x, q.y}, {uv0.x, uv1.y}, c));
    v.push_back(Vertex(r, m, {q.x + q.width, q.y}, {uv1.x, uv1.y}, c));
    v.push_back(Vertex(r, m, {q.x + q.width, q.y + q.height}, {uv1.x, uv0.y}, c));
    v.push_back(Vertex(r, m, {q.x, q.y + q.height}, {uv0.x, uv0.y}, c));
    for (int k : {0, 1, 2, 0, 2, 3})
        idx.push_back(base + k);
}

SDL_Color ToSdl(Color c) {
    return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// No rotation, no mirroring: the software renderer's rectangle fills and copies are many times faster than
// its triangles, so those take the common case.
bool Upright(const Affine2D& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

// Edges rounded to whole pixels one by one, so that neighbouring cells of a slice meet without a seam.
SDL_Rect ScreenRect(const Renderer& r, const Affine2D& m, Rect q) {
    const Vector2 p0 = m.Apply({q.x, q.y});
    const Vector2 p1 = m.Apply({q.x + q.width, q.y + q.height});
    const int x0 = static_cast<int>(std::lround(p0.x)), x1 = static_cast<int>(std::lround(p1.x));
    const int top = static_cast<int>(std::lround(r.height() - p1.y));
    const int bottom = static_cast<int>(std::lround(r.height() - p0.y));
    return SDL_Rect{x0, top, x1 - x0, bottom - top};
}

void Fill(Renderer& r, const Affine2D& m, Rect q, SDL_Color c) {
    if (q.width <= 0 || q.height <= 0 || c.a == 0) return;
    SDL_Renderer* sdl = r.sdlRenderer();
    SDL_SetRenderDrawBlendMode(sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    const SDL_Rect d = ScreenRect(r, m, q);
    if (d.w > 0 && d.h > 0 && !r.FillBlended(d.x, d.y, d.w, d.h, c.r, c.g, c.b, c.a))
        SDL_RenderFillRect(sdl, &d);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

bool IsWhite(SDL_Color c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

// The key of a tint in the texture cache.
uint32_t PackRgba(SDL_Color c) {
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 |
           static_cast<uint32_t>(c.b) << 8 | c.a;
}

void Copy(Renderer& r, SDL_Texture* tex, const Texture& t, const Affine2D& m, Rect q, Vector2 uv0,
          Vector2 uv1, SDL_Color c, const bool* tintAsked = nullptr) {
    if (q.width <= 0 || q.height <= 0) return;
    // tintAsked: the tinted copy was asked already (tex and c are what came of it), whether c was white.
    const bool white = tintAsked ? *tintAsked : IsWhite(c);
    if (!white && !tintAsked) {
        if (SDL_Texture* tinted = r.textures().Tinted(t, tex, PackRgba(c))) {
            tex = tinted;
            c = SDL_Color{255, 255, 255, 255};
        }
    }
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
    const SDL_Rect src{static_cast<int>(std::lround(uv0.x * tw)), static_cast<int>(std::lround(uv0.y * th)),
                       static_cast<int>(std::lround((uv1.x - uv0.x) * tw)),
                       static_cast<int>(std::lround((uv1.y - uv0.y) * th))};
    if (src.w <= 0 || src.h <= 0) return;
    // An opaque picture drawn untinted is a plain copy; blending it costs the software renderer many times
    // more.
    const bool opaque = white && r.textures().Get(t).opaque;
    if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    // Whole pixels: a copy at its own size takes the renderer's plain blit.
    const SDL_Rect d = ScreenRect(r, m, q);
    // Untinted at its own size, our copy gives SDL's pixels in a fraction of its time.
    const bool ours = d.w == src.w && d.h == src.h && c.r == 255 && c.g == 255 && c.b == 255 &&
                      r.CopyTexture(tex, src.x, src.y, src.w, src.h, d.x, d.y, c.a, !opaque);
    if (!ours && d.w > 0 && d.h > 0) SDL_RenderCopy(r.sdlRenderer(), tex, &src, &d);
    if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
}

struct SpriteUV {
    Vector2 min, max;
};
SpriteUV UVOf(const Sprite& s) {
    const float w = static_cast<float>(s.texture->width());
    const float h = static_cast<float>(s.texture->height());
    return {{s.rect.x / w, s.rect.y / h}, {(s.rect.x + s.rect.width) / w, (s.rect.y + s.rect.height) / h}};
}

// A nine-slice drawn upright on the offscreen image is pictured once at its drawn size with SDL's own
// scaling, then copied each frame: SDL's scaled blit, a pixel at a time, was the UI's largest cost.
struct SlicedKey {
    uint64_t serial = 0;
    uint32_t rgba = 0;
    int w = 0, h = 0;
    bool smooth = false;
    std::array<SDL_Rect, 9> src{}, dst{};  // dst from the picture's top-left; empty cells are zero
    bool operator<(const SlicedKey& o) const {
        if (serial != o.serial || rgba != o.rgba || w != o.w || h != o.h || smooth != o.smooth)
            return std::tie(serial, rgba, w, h, smooth) < std::tie(o.serial, o.rgba, o.w, o.h, o.smooth);
        const int bySrc = std::memcmp(src.data(), o.src.data(), sizeof(src));
        return bySrc != 0 ? bySrc < 0 : std::memcmp(dst.data(), o.dst.data(), sizeof(dst)) < 0;
    }
};
struct SlicedPicture {
    std::weak_ptr<const Texture> source;
    std::vector<uint32_t> pixels;
    uint64_t lastUse = 0;
};
constexpr std::size_t SLICED_PIXELS = 6u << 20;  // about 24 MB held at most
struct SlicedPictures {
    std::map<SlicedKey, SlicedPicture> pictures;
    std::size_t pixels = 0;
    uint64_t clock = 0;
    void Drop(std::map<SlicedKey, SlicedPicture>::iterator it) {
        pixels -= it->second.pixels.size();
        pictures.erase(it);
    }
    // Pictures of textures gone, then the least recently used, until `room` more pixels fit.
    void MakeRoom(std::size_t room) {
        for (auto it = pictures.begin(); it != pictures.end();) {
            auto next = std::next(it);
            if (it->second.source.expired()) Drop(it);
            it = next;
        }
        while (!pictures.empty() && pixels + room > SLICED_PIXELS) {
            auto oldest = pictures.begin();
            for (auto it = pictures.begin(); it != pictures.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            Drop(oldest);
        }
    }
};
SlicedPictures& Sliceds() {
    static SlicedPictures p;
    return p;
}

// The pixels of a texture's region (straight-alpha ARGB8888, tightly packed), false where they cannot be
// read.
bool ReadTexture(Renderer& r, SDL_Texture* tex, const SDL_Rect& area, std::vector<uint32_t>& out) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(tex, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        area.x < 0 || area.y < 0 || area.x + area.w > tw || area.y + area.h > th)
        return false;
    out.assign(static_cast<std::size_t>(area.w) * area.h, 0);
    if (access == SDL_TEXTUREACCESS_STREAMING) {
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tex, nullptr, &px, &pitch) != 0) return false;
        for (int y = 0; y < area.h; ++y)
            std::memcpy(&out[static_cast<std::size_t>(y) * area.w],
                        static_cast<const uint8_t*>(px) + static_cast<long>(area.y + y) * pitch + area.x * 4,
                        static_cast<std::size_t>(area.w) * 4);
        SDL_UnlockTexture(tex);
        return true;
    }
    if (access != SDL_TEXTUREACCESS_TARGET) return false;
    SDL_Renderer* sdl = r.sdlRenderer();
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    if (SDL_SetRenderTarget(sdl, tex) != 0) return false;
    const bool ok = SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_ARGB8888, out.data(), area.w * 4) == 0;
    SDL_SetRenderTarget(sdl, previous);
    return ok;
}

// The slice's cells drawn from the kept picture; false when it must be drawn cell by cell.
bool DrawSlicedPicture(Renderer& r, const Sprite& sprite, SDL_Texture* tex, const Affine2D& m,
                       const Rect* cells, const Vector2* uv0s, const Vector2* uv1s, SDL_Color c) {
    if (!r.BlendsDirectly()) return false;
    const Texture& t = *sprite.texture;
    const bool white = IsWhite(c);
    const uint32_t rgba = PackRgba(c);
    bool skip[9] = {};
    for (int i = 0; i < 9; ++i)
        skip[i] = cells[i].width <= 0 || cells[i].height <= 0;
    SDL_Color drawn = c;
    if (!white) {
        // Asked once a cell, as a cell by cell draw does, so that the same colours get copies; a cell whose
        // ask found none is drawn modulated, as it was.
        SDL_Texture* tinted = nullptr;
        for (int i = 0; i < 9; ++i) {
            if (skip[i]) continue;
            if (SDL_Texture* got = r.textures().Tinted(t, tex, rgba)) {
                tinted = got;
                continue;
            }
            Copy(r, tex, t, m, cells[i], uv0s[i], uv1s[i], c, &white);
            skip[i] = true;
        }
        if (!tinted) return true;
        tex = tinted;
        drawn = SDL_Color{255, 255, 255, 255};
    }
    // Where the picture cannot be had, the cells left go SDL's way.
    const auto cellByCell = [&] {
        for (int i = 0; i < 9; ++i)
            if (!skip[i]) Copy(r, tex, t, m, cells[i], uv0s[i], uv1s[i], drawn, &white);
        return true;
    };
    const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
    SlicedKey key;
    key.serial = t.serial();
    key.rgba = rgba;
    SDL_Rect screen[9]{};
    bool any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    for (int i = 0; i < 9; ++i) {
        if (skip[i]) continue;
        const SDL_Rect src{static_cast<int>(std::lround(uv0s[i].x * tw)),
                           static_cast<int>(std::lround(uv0s[i].y * th)),
                           static_cast<int>(std::lround((uv1s[i].x - uv0s[i].x) * tw)),
                           static_cast<int>(std::lround((uv1s[i].y - uv0s[i].y) * th))};
        const SDL_Rect d = ScreenRect(r, m, cells[i]);
        if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
        key.src[i] = src;
        screen[i] = d;
        if (!any) {
            x0 = d.x, y0 = d.y, x1 = d.x + d.w, y1 = d.y + d.h;
            sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w, sy1 = src.y + src.h;
            any = true;
        }
        x0 = std::min(x0, d.x), y0 = std::min(y0, d.y), x1 = std::max(x1, d.x + d.w),
        y1 = std::max(y1, d.y + d.h);
        sx0 = std::min(sx0, src.x), sy0 = std::min(sy0, src.y);
        sx1 = std::max(sx1, src.x + src.w), sy1 = std::max(sy1, src.y + src.h);
    }
    if (!any) return true;
    key.w = x1 - x0;
    key.h = y1 - y0;
    // Each cell's pixels follow the one before, rows as wide as the cell.
    std::size_t offsets[10] = {};
    for (int i = 0; i < 9; ++i)
        offsets[i + 1] = offsets[i] + static_cast<std::size_t>(screen[i].w) * screen[i].h;
    if (offsets[9] > SLICED_PIXELS / 2) return cellByCell();
    for (int i = 0; i < 9; ++i)
        if (screen[i].w > 0)
            key.dst[i] = SDL_Rect{screen[i].x - x0, screen[i].y - y0, screen[i].w, screen[i].h};
    // SDL scales a smooth texture ahead and blends the result as an unscaled copy.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(tex, &mode) != 0) return cellByCell();
    const bool smooth = mode != SDL_ScaleModeNearest;
    key.smooth = smooth;
    auto& cache = Sliceds();
    auto it = cache.pictures.find(key);
    if (it == cache.pictures.end()) {
        std::vector<uint32_t> texels;
        const SDL_Rect area{sx0, sy0, sx1 - sx0, sy1 - sy0};
        if (!ReadTexture(r, tex, area, texels)) return cellByCell();
        SlicedPicture made{sprite.texture, std::vector<uint32_t>(offsets[9], 0), 0};
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), area.w, area.h, 32, area.w * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        bool ok = from != nullptr;
        if (ok) SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        // The scaling of SDL's own copy; the blend comes when the picture is put on the frame.
        for (int i = 0; i < 9 && ok; ++i) {
            if (key.dst[i].w <= 0) continue;
            SDL_Rect src = key.src[i], d{0, 0, key.dst[i].w, key.dst[i].h};
            src.x -= area.x;
            src.y -= area.y;
            SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(made.pixels.data() + offsets[i], d.w, d.h,
                                                                 32, d.w * 4, SDL_PIXELFORMAT_ARGB8888);
            if (!to)
                ok = false;
            else if (src.w == d.w && src.h == d.h)
                ok = SDL_BlitSurface(from, &src, to, &d) == 0;
            else if (smooth)
                ok = SDL_SoftStretchLinear(from, &src, to, &d) == 0;
            else
                ok = SDL_BlitScaled(from, &src, to, &d) == 0;
            SDL_FreeSurface(to);
        }
        SDL_FreeSurface(from);
        if (!ok) return cellByCell();
        cache.MakeRoom(made.pixels.size());
        cache.pixels += made.pixels.size();
        it = cache.pictures.emplace(key, std::move(made)).first;
    }
    it->second.lastUse = ++cache.clock;
    const bool blend = !(white && r.textures().Get(t).opaque);
    const uint32_t* px = it->second.pixels.data();
    for (int i = 0; i < 9; ++i) {
        const SDL_Rect& d = key.dst[i];
        if (d.w <= 0) continue;
        const SDL_Rect& at = screen[i];
        // SDL scales a sharp blended copy inside the frame with sums of its own; a smooth one, one cut by the
        // frame's edge, or one at its own size is blended as an unscaled copy.
        const bool scaled = !key.smooth && (d.w != key.src[i].w || d.h != key.src[i].h);
        const bool inside = at.x >= 0 && at.y >= 0 && at.x + at.w <= r.width() && at.y + at.h <= r.height();
        const Renderer::Put how = !blend             ? Renderer::Put::Copy
                                  : scaled && inside ? Renderer::Put::BlendScaled
                                                     : Renderer::Put::Blend;
        r.CopyPixels(px + offsets[i], d.w, d.w, d.h, at.x, at.y, how);
    }
    return true;
}

std::map<int, Sprite>& Rounded() {
    static std::map<int, Sprite> m;
    return m;
}

}  // namespace

void UIPainter::Quad(Renderer& r, const Texture* texture, const Affine2D& m, Rect local, Vector2 uvMin,
                     Vector2 uvMax, Color color) {
    if (color.a <= 0) return;
    SDL_Texture* tex = Device(r, texture);
    if (texture && !tex) return;
    if (Upright(m)) {
        if (!texture)
            Fill(r, m, local, ToSdl(color));
        else
            Copy(r, tex, *texture, m, local, uvMin, uvMax, ToSdl(color));
        return;
    }
    AddQuad(r, m, local, uvMin, uvMax, ToSdl(color));
    Flush(r, tex);
}

void UIPainter::SpriteQuad(Renderer& r, const Sprite& sprite, const Affine2D& m, Rect local, Color color) {
    if (!sprite.valid()) {
        Quad(r, nullptr, m, local, {0, 0}, {1, 1}, color);
        return;
    }
    const SpriteUV uv = UVOf(sprite);
    Quad(r, sprite.texture.get(), m, local, uv.min, uv.max, color);
}

void UIPainter::Sliced(Renderer& r, const Sprite& sprite, const Affine2D& m, Rect q, float left, float bottom,
                       float right, float top, float unitsPerPixel, Color color) {
    if (!sprite.valid() || color.a <= 0) return;
    SDL_Texture* tex = Device(r, sprite.texture.get());
    if (!tex) return;
    const SpriteUV uv = UVOf(sprite);
    const float tw = static_cast<float>(sprite.texture->width());
    const float th = static_cast<float>(sprite.texture->height());
    float bl = left * unitsPerPixel, br = right * unitsPerPixel;
    float bb = bottom * unitsPerPixel, bt = top * unitsPerPixel;
    // Borders wider than the rectangle shrink together, so corners stay round on small elements.
    if (bl + br > q.width && bl + br > 0) {
        const float k = q.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > q.height && bb + bt > 0) {
        const float k = q.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float xs[4] = {q.x, q.x + bl, q.x + q.width - br, q.x + q.width};
    const float ys[4] = {q.y, q.y + bb, q.y + q.height - bt, q.y + q.height};
    const float us[4] = {uv.min.x, uv.min.x + left / tw, uv.max.x - right / tw, uv.max.x};
    // v runs down the texture: the bottom of the rectangle is the bottom of the sprite.
    const float vs[4] = {uv.max.y, uv.max.y - bottom / th, uv.min.y + top / th, uv.min.y};
    const SDL_Color c = ToSdl(color);
    const bool upright = Upright(m);
    // The procedural shapes are white inside their corners, with a one pixel clear margin at the edge.
    const bool flat = flatInside_ && upright;
    const float margin = unitsPerPixel;
    // A flat inside shape keeps its fills: only its corners come from the picture.
    bool cornersDrawn = false;
    if (upright && slicedPictures_) {
        Rect cells[9];
        Vector2 uv0s[9], uv1s[9];
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                const int i = yi * 3 + xi;
                cells[i] = Rect{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
                if (flat && (xi == 1 || yi == 1)) cells[i] = Rect{};
                uv0s[i] = Vector2{us[xi], vs[yi + 1]};
                uv1s[i] = Vector2{us[xi + 1], vs[yi]};
            }
        if (DrawSlicedPicture(r, sprite, tex, m, cells, uv0s, uv1s, c)) {
            if (!flat) return;
            cornersDrawn = true;
        }
    }
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            Rect cell{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
            if (cell.width <= 0 || cell.height <= 0) continue;
            const Vector2 uv0{us[xi], vs[yi + 1]}, uv1{us[xi + 1], vs[yi]};
            const bool corner = xi != 1 && yi != 1;
            if (corner && cornersDrawn) continue;
            if (flat && !corner) {
                if (xi == 0) {
                    cell.x += margin;
                    cell.width -= margin;
                }
                if (xi == 2) cell.width -= margin;
                if (yi == 0) {
                    cell.y += margin;
                    cell.height -= margin;
                }
                if (yi == 2) cell.height -= margin;
                Fill(r, m, cell, c);
            } else if (upright) {
                Copy(r, tex, *sprite.texture, m, cell, uv0, uv1, c);
            } else {
                AddQuad(r, m, cell, uv0, uv1, c);
            }
        }
    Flush(r, tex);
}

void UIPainter::Radial(Renderer& r, const Sprite* sprite, const Affine2D& m, Rect q, float fill,
                       bool clockwise, float startAngle, Color color) {
    fill = Clamp01(fill);
    if (fill <= 0 || color.a <= 0) return;
    SDL_Texture* tex = nullptr;
    SpriteUV uv{{0, 0}, {1, 1}};
    if (sprite && sprite->valid()) {
        tex = Device(r, sprite->texture.get());
        if (!tex) return;
        uv = UVOf(*sprite);
    }
    const Vector2 c{q.x + q.width * 0.5f, q.y + q.height * 0.5f};
    const float hw = q.width * 0.5f, hh = q.height * 0.5f;
    auto uvAt = [&](Vector2 p) {
        const float tx = q.width > 0 ? (p.x - q.x) / q.width : 0;
        const float ty = q.height > 0 ? (p.y - q.y) / q.height : 0;
        return Vector2{uv.min.x + (uv.max.x - uv.min.x) * tx, uv.max.y - (uv.max.y - uv.min.y) * ty};
    };
    // A point on the rectangle's edge in the direction `angle` (degrees clockwise from the top).
    auto edge = [&](float angle) {
        const float a = angle * DEG2RAD;
        float dx = std::sin(a), dy = std::cos(a);
        if (!clockwise) dx = -dx;
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    const SDL_Color col = ToSdl(color);
    auto& v = Scratch();
    auto& idx = Indices();
    v.push_back(Vertex(r, m, c, uvAt(c), col));
    const float sweep = fill * 360.0f;
    // The corners' angles relative to the start, so that the fan follows the edge exactly.
    const float cornerAt = std::atan2(hw, hh) * RAD2DEG;
    float stops[6];
    int n = 0;
    for (float corner : {cornerAt, 180 - cornerAt, 180 + cornerAt, 360 - cornerAt}) {
        float rel = std::fmod(corner - startAngle + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep) stops[n++] = rel;
    }
    for (int i = 1; i < n; ++i)
        for (int k = i; k > 0 && stops[k] < stops[k - 1]; --k)
            std::swap(stops[k], stops[k - 1]);
    auto push = [&](float rel) {
        const Vector2 p = edge(startAngle + rel);
        v.push_back(Vertex(r, m, p, uvAt(p), col));
    };
    push(0);
    for (int k = 0; k < n; ++k)
        push(stops[k]);
    push(sweep);
    for (int k = 1; k + 1 < static_cast<int>(v.size()); ++k) {
        idx.push_back(0);
        idx.push_back(k);
        idx.push_back(k + 1);
    }
    Flush(r, tex);
}

const Sprite& UIPainter::RoundedSprite(int radius) {
    radius = std::clamp(radius, 1, 512);
    auto& m = Rounded();
    auto it = m.find(radius);
    if (it != m.end()) return it->second;
    const int side = radius * 2 + 4;
    SvgBuilder svg(side, side);
    svg.RoundedRect(1, 1, static_cast<float>(side - 2), static_cast<float>(side - 2),
                    static_cast<float>(radius), SvgStyle::Fill(Color::White()));
    Sprite s = Sprite::Create(svg.BuildTexture("ui/rounded/" + std::to_string(radius)));
    return m.emplace(radius, std::move(s)).first->second;
}

void UIPainter::ClearCache() {
    Rounded().clear();
    Sliceds().pictures.clear();
    Sliceds().pixels = 0;
}

bool UIPainter::SetSlicedPictures(bool on) {
    const bool before = slicedPictures_;
    slicedPictures_ = on;
    return before;
}

std::size_t UIPainter::SlicedPicturePixels() {
    return Sliceds().pixels;
}

void UIPainter::SetFlatInside(bool on) {
    flatInside_ = on;
}

}  // namespace Platform
