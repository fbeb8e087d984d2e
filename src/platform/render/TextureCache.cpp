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
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

void TextureCache::PurgeUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* TextureCache::Get(const Texture& texture) {
    if (auto it = entries_.find(texture.serial()); it != entries_.end()) return it->second.texture;
    if (entries_.size() >= purgeAt_) {
        PurgeUnused();
        purgeAt_ = entries_.size() * 2 + 64;
    }
    SDL_Texture* made = Make(texture);
    entries_[texture.serial()] = Entry{texture.weak_from_this(), made};
    return made;
}

SDL_Texture* TextureCache::Make(const Texture& texture) {
    SDL_Surface* surface = nullptr;
    if (texture.kind() == Texture::Kind::Svg) {
        // A plainly unfinished document gets a precise message rather than the rasteriser's guess.
        const std::string& svg = texture.svg();
        if (svg.find("<svg") == std::string::npos || svg.find("</svg>") == std::string::npos) {
            Log::Error("Texture '{}': could not be rasterised: the text is not a whole SVG document.",
                       texture.id());
            return nullptr;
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
        return nullptr;
    }
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!made) {
        Log::Error("Texture '{}': the renderer could not make it: {}", texture.id(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    return made;
}

}  // namespace Platform
