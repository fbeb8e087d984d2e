// One renderer's device textures, made lazily from the texture sources the first time each is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

class Texture;

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The device texture, made now if needed; nullptr when it cannot be made (logged once per texture).
    SDL_Texture* Get(const Texture& texture);
    // Frees device textures whose source no longer exists.
    void PurgeUnused();
    void Clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;  // nullptr: making it failed; not retried
    };
    SDL_Texture* Make(const Texture& texture);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::size_t purgeAt_ = 64;
};

}  // namespace Platform
