#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/Texture.h"
#include "platform/util/Log.h"

namespace Platform {

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    for (auto& [serial, e] : entries_)
        if (e.device.texture) SDL_DestroyTexture(e.device.texture);
    entries_.clear();
}

void TextureCache::PurgeUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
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
        purgeAt_ = entries_.size() * 2 + 64;
    }
    const DeviceTexture made = Make(texture);
    entries_[texture.serial()] = Entry{texture.weak_from_this(), made};
    return made;
}

static bool AllOpaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

DeviceTexture TextureCache::Make(const Texture& texture) {
    SDL_Surface* surface = nullptr;
    if (texture.kind() == Texture::Kind::Svg) {
        // A plainly unfinished document gets a precise message rather than the rasteriser's guess.
        const std::string& svg = texture.svg();
        if (svg.find("<svg") == std::string::npos || svg.find("</svg>") == std::string::npos) {
            Log::Error("Texture '{}': could not be rasterised: the text is not a whole SVG document.",
                       texture.id());
            return {};
        }
        SDL_RWops* rw = SDL_RWFromConstMem(texture.svg().data(), static_cast<int>(texture.svg().size()));
        if (rw) {
            surface = IMG_LoadSizedSVG_RW(rw, texture.width(), texture.height());
            SDL_RWclose(rw);
        }
        if (surface && (surface->w != texture.width() || surface->h != texture.height()))
            Log::Warning("Texture '{}': the SVG rasterised to {}x{} instead of {}x{}; its aspect differs.",
                         texture.id(), surface->w, surface->h, texture.width(), texture.height());
    } else {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.pixels().data()),
                                                     texture.width(), texture.height(), 32,
                                                     texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    }
    if (!surface) {
        Log::Error("Texture '{}': could not be rasterised: {}", texture.id(), SDL_GetError());
        return {};
    }
    const bool opaque = AllOpaque(surface);
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!made) {
        Log::Error("Texture '{}': the renderer could not make it: {}", texture.id(), SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    return {made, opaque};
}

}  // namespace Platform
