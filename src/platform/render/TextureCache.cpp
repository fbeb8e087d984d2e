/*
 * Turns texture sources into SDL textures for one renderer and keeps them by serial. Get returns a
 * held entry, or takes the worker's finished surface or rasterises on the spot, then uploads.
 * Prepare queues SVG sources for a worker thread that only makes surfaces; the renderer is used
 * from the calling thread alone. The queue, the finished surfaces, working_ and stopping_ are
 * shared with the worker under workMutex_, while entries_ and tints_ have no lock and belong to
 * the caller's thread.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "platform/render/Texture.h"
#include "platform/util/Log.h"
#include "platform/util/WorkerThread.h"

namespace Platform {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    // A null renderer or a failed query leaves software_ false, and info is read only once the
    // query has filled it.
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) forms_ = std::make_unique<DrawnForms>(renderer);
}

// The worker is joined before anything is freed. A picture it is busy with is finished first,
// since stopping_ is looked at only between jobs. Clear destroys textures, so the renderer should
// still exist at this point.
TextureCache::~TextureCache() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(workMutex_);
            stopping_ = true;
            queue_.clear();
        }
        workChanged_.notify_all();
        worker_.join();
    }
    // Surfaces that were never uploaded still belong to made_. No lock is needed once the worker
    // has ended.
    for (auto& [serial, m] : made_)
        if (m.raster.surface) SDL_FreeSurface(m.raster.surface);
    Clear();
}

void TextureCache::Work() {
    WorkerThreadScope thread;
    std::unique_lock lock(workMutex_);
    for (;;) {
        workChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so an asked serial is always found in queue_,
        // working_ or made_. With a gap between them Prepare could queue it twice.
        working_ = job.serial;
        // Rasterising runs unlocked, so Prepare can queue more work and TakeRaster can fetch other
        // pictures meanwhile.
        lock.unlock();
        Raster raster = Rasterise(*job.source, software_);
        std::weak_ptr<const Texture> source = job.source;
        // Only a weak reference is kept, so a finished picture does not keep its source alive. The
        // strong one goes before locking, as it may be the last and run the texture's destructor.
        job.source.reset();
        lock.lock();
        // Stored before working_ is cleared, under one lock, so a waiter in TakeRaster finds the
        // picture when it wakes.
        made_[job.serial] = Made{std::move(source), std::move(raster)};
        working_ = 0;
        workChanged_.notify_all();
    }
}

bool TextureCache::Prepare(const Texture& texture) {
    if (entries_.contains(texture.serial())) return true;
    // Pixel sources never go to the worker; they count as ready and Get turns them into a surface
    // itself.
    if (texture.kind() != Texture::Kind::Svg) return true;
    std::shared_ptr<const Texture> source = texture.weak_from_this().lock();
    if (!source) return true;  // not shared, so not safe to hand over; made when drawn
    {
        std::lock_guard lock(workMutex_);
        if (made_.contains(texture.serial())) return true;
        if (working_ == texture.serial()) return false;
        for (const Job& j : queue_)
            if (j.serial == texture.serial()) return false;
        queue_.push_back(Job{texture.serial(), std::move(source)});
        // The thread starts with the first job. It blocks on the mutex held here, then finds the
        // queue filled and does not wait.
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    workChanged_.notify_all();
    return false;
}

bool TextureCache::TakeRaster(const Texture& texture, Raster& out) {
    std::unique_lock lock(workMutex_);
    const uint64_t serial = texture.serial();
    // Not started yet: made here at once rather than after the worker's queue.
    if (auto it = std::find_if(queue_.begin(), queue_.end(), [serial](const Job& j) { return j.serial == serial; });
        it != queue_.end()) {
        queue_.erase(it);
        return false;
    }
    // Waits only while this very serial is being made; for another serial, or none, it goes
    // straight on.
    workChanged_.wait(lock, [&] { return working_ != serial; });
    auto it = made_.find(serial);
    if (it == made_.end()) return false;
    // The surface is a raw pointer and erasing the entry does not free it, so ownership passes to
    // the caller.
    out = std::move(it->second.raster);
    made_.erase(it);
    return true;
}

// Frees what the renderer holds. Queued jobs and finished surfaces stay, so the worker's results
// can still be uploaded afterwards.
void TextureCache::Clear() {
    if (forms_) forms_->Clear();
    for (Tint& t : tints_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t = Tint{};
    }
    for (auto& [serial, e] : entries_)
        if (e.device.texture) SDL_DestroyTexture(e.device.texture);
    entries_.clear();
}

void TextureCache::PurgeUnused() {
    {
        std::lock_guard lock(workMutex_);
        for (auto it = made_.begin(); it != made_.end();) {
            if (it->second.source.expired()) {
                if (it->second.raster.surface) SDL_FreeSurface(it->second.raster.surface);
                it = made_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A texture not held by a shared_ptr has an empty weak reference, which counts as expired:
        // its entry goes at each purge and the next Get makes it again.
        if (it->second.source.expired()) {
            if (forms_) forms_->Forget(it->first);
            if (it->second.device.texture) SDL_DestroyTexture(it->second.device.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

DeviceTexture TextureCache::Get(const Texture& texture) {
    if (auto it = entries_.find(texture.serial()); it != entries_.end()) return it->second.device;
    if (entries_.size() >= purgeAt_) {
        PurgeUnused();
        // A purge walks every entry, so the next one waits until the table has grown well past the
        // survivors: with 40 left, it comes at 144 entries.
        purgeAt_ = entries_.size() * 2 + 64;
    }
    const DeviceTexture made = Make(texture);
    entries_[texture.serial()] = Entry{texture.weak_from_this(), made};
    return made;
}

// The first request for a colour claims a slot and returns nullptr, the second makes the copy, and
// later ones return it. If making fails, each later request tries again.
SDL_Texture* TextureCache::Tinted(const Texture& texture, SDL_Texture* device, uint32_t rgba) {
    if (!software_ || !device) return nullptr;
    ++tintClock_;
    Tint* victim = nullptr;
    for (Tint& t : tints_) {
        if (t.serial == texture.serial() && t.rgba == rgba) {
            t.lastUse = tintClock_;
            if (!t.texture && ++t.hits >= 2) t.texture = MakeTinted(device, rgba);
            return t.texture;
        }
        // A colour asked once holds nothing worth keeping: those go before any made copy.
        const auto rank = [](const Tint& e) { return std::pair{e.texture != nullptr, e.lastUse}; };
        // Pairs compare the copy flag first, then age: a free slot (false, 0) goes before (false,
        // 7), and that before (true, 3).
        if (!victim || rank(t) < rank(*victim)) victim = &t;
    }
    // When all slots hold copies, a new colour costs the oldest one. The slot then has no copy and
    // ranks first, so a fade's next colours reuse it instead of evicting more.
    if (victim->texture) SDL_DestroyTexture(victim->texture);
    // Serials are never reused, so a texture made again (new text, new size) cannot meet a stale copy.
    *victim = Tint{texture.serial(), rgba, 1, tintClock_, nullptr};
    return nullptr;
}

SDL_Texture* TextureCache::MakeTinted(SDL_Texture* device, uint32_t rgba) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(device, &format, nullptr, &w, &h) != 0) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return nullptr;
    // May run in the middle of a frame, so the current target is remembered and put back after the
    // copy.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // Copied without blending, the modulation lands in the pixels exactly as a modulated draw applies it.
    if (SDL_SetRenderTarget(renderer_, made) != 0) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    // Without blending the copy overwrites every pixel, so the new target's undefined contents do
    // not show through.
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_NONE);
    // Red is the top byte and alpha the lowest: 0xFF800040 gives red 255, green 128, blue 0 and
    // alpha 64.
    SDL_SetTextureColorMod(device, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF);
    SDL_SetTextureAlphaMod(device, rgba & 0xFF);
    const bool ok = SDL_RenderCopy(renderer_, device, nullptr, nullptr) == 0;
    // The device texture is the shared cached one, so its neutral colour, alpha and blend mode are
    // restored even when the copy failed.
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    if (!ok) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    return made;
}

int TextureCache::tintedCount() const {
    int n = 0;
    for (const Tint& t : tints_)
        n += t.texture != nullptr;
    return n;
}

static bool AllOpaque(SDL_Surface* s) {
    // Alpha is byte 3 only in this layout, and a surface that must be locked cannot be read
    // directly. Answering false merely costs a blended draw.
    if (s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

// Touches no cache state, so the worker and the drawing thread can both run it. The receiver owns
// the returned surface.
TextureCache::Raster TextureCache::Rasterise(const Texture& texture, bool software) {
    Raster out;
    SDL_Surface* surface = nullptr;
    if (texture.kind() == Texture::Kind::Svg) {
        // A plainly unfinished document gets a precise message rather than the rasteriser's guess.
        const std::string& svg = texture.svg();
        if (svg.find("<svg") == std::string::npos || svg.find("</svg>") == std::string::npos) {
            out.error = fmt::format("Texture '{}': could not be rasterised: the text is not a whole SVG document.",
                                    texture.id());
            return out;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(texture.svg().data(), static_cast<int>(texture.svg().size()));
        if (rw) {
            surface = IMG_LoadSizedSVG_RW(rw, texture.width(), texture.height());
            SDL_RWclose(rw);
        }
        // A different size is only a warning: the surface is still used, at its own size.
        if (surface && (surface->w != texture.width() || surface->h != texture.height()))
            out.warning = fmt::format("Texture '{}': the SVG rasterised to {}x{} instead of {}x{}; its aspect differs.",
                                      texture.id(), surface->w, surface->h, texture.width(), texture.height());
    } else if (!texture.pixels().empty()) {
        // This surface borrows the texture's bytes without copying them, so they must stay in
        // place until it is freed.
        surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.pixels().data()),
                                                     texture.width(), texture.height(), 32,
                                                     texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    } else {
        // Dropped after an earlier upload: made again into a surface of its own.
        const std::vector<uint8_t> remade = texture.PixelsNow();
        // A borrowing surface would point into remade, which is destroyed at the end of this
        // block, so the rows are copied.
        surface = SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32, SDL_PIXELFORMAT_RGBA32);
        if (surface && !remade.empty())
            for (int y = 0; y < surface->h; ++y)
                std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                            remade.data() + static_cast<std::size_t>(y) * surface->w * 4,
                            static_cast<std::size_t>(surface->w) * 4);
    }
    if (!surface) {
        out.error = fmt::format("Texture '{}': could not be rasterised: {}", texture.id(), SDL_GetError());
        return out;
    }
    // Must come before the conversion below: AllOpaque reads only RGBA32 and would call every
    // ARGB8888 surface not opaque.
    out.opaque = AllOpaque(surface);
    // The software renderer's fast blits need the target's own layout (see Renderer::CreateOffscreen).
    if (software && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // If the conversion fails, the original surface is kept and Upload takes its general path.
        if (converted) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    }
    out.surface = surface;
    return out;
}

DeviceTexture TextureCache::Make(const Texture& texture) {
    Raster raster;
    // When TakeRaster returns false, the serial is no longer queued, so the worker will not make
    // the same picture again.
    if (!TakeRaster(texture, raster)) raster = Rasterise(texture, software_);
    return Upload(texture, std::move(raster));
}

// Takes over the surface and frees it whether or not the upload works. Messages gathered while
// rasterising are logged here, on the caller's thread.
DeviceTexture TextureCache::Upload(const Texture& texture, Raster raster) {
    if (!raster.warning.empty()) Log::Warning(raster.warning);
    if (!raster.error.empty()) Log::Error(raster.error);
    SDL_Surface* surface = raster.surface;
    if (!surface) return {};
    const bool opaque = raster.opaque;
    SDL_Texture* made = nullptr;
    if (software_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // Streaming, so that the drawn forms can read its pixels back.
        made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w,
                                 surface->h);
        if (made && SDL_UpdateTexture(made, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(made);
            made = nullptr;
        }
    }
    // Serves hardware renderers, surfaces in another layout, and a streaming texture that could
    // not be made or filled.
    if (!made) made = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!made) {
        Log::Error("Texture '{}': the renderer could not make it: {}", texture.id(), SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    // Comes after the surface is freed, since that may borrow these very bytes, and only on
    // success, so a failed upload loses nothing.
    texture.DropPixels();
    return {made, opaque};
}

}  // namespace Platform
