// One renderer's device textures, made lazily from the texture sources the first time each is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

class Texture;

// A texture as one renderer holds it.
struct DeviceTexture {
    SDL_Texture* texture = nullptr;  // nullptr: it could not be made (logged once); not retried
    bool opaque = false;             // every pixel fully opaque: drawn without blending unless faded
};

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The device texture, made now if needed.
    DeviceTexture Get(const Texture& texture);
    // Frees device textures whose source no longer exists.
    void PurgeUnused();
    void Clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        DeviceTexture device;
    };
    DeviceTexture Make(const Texture& texture);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::size_t purgeAt_ = 64;
};

}  // namespace Platform
