// One renderer's device textures, made lazily from the texture sources the first time each is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/DrawnForms.h"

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
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The device texture, made now if needed.
    DeviceTexture Get(const Texture& texture);
    // A copy of the device texture with this colour (RGBA bytes) multiplied in, for the software renderer,
    // whose colour-modulated copies cost several times a plain blended one. nullptr where modulation is
    // cheap, and for a colour seen only once so far: a fade asks a new colour each frame and gets no copy.
    SDL_Texture* Tinted(const Texture& texture, SDL_Texture* device, uint32_t rgba);
    // The software renderer's drawn forms of the textures; nullptr on other renderers.
    DrawnForms* forms() { return forms_.get(); }
    // Frees device textures whose source no longer exists.
    void PurgeUnused();
    void Clear();
    std::size_t size() const { return entries_.size(); }
    // Tinted copies held now, for tests.
    int tintedCount() const;

private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        DeviceTexture device;
    };
    // A fixed table searched in full: no allocation per draw, and least recently used goes first.
    struct Tint {
        uint64_t serial = 0;  // 0: free
        uint32_t rgba = 0;
        int hits = 0;
        uint64_t lastUse = 0;
        SDL_Texture* texture = nullptr;
    };
    static constexpr int TINT_SLOTS = 64;
    DeviceTexture Make(const Texture& texture);
    SDL_Texture* MakeTinted(SDL_Texture* device, uint32_t rgba);

    SDL_Renderer* renderer_;
    bool software_ = false;
    Tint tints_[TINT_SLOTS];
    uint64_t tintClock_ = 0;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unique_ptr<DrawnForms> forms_;
    std::size_t purgeAt_ = 64;
};

}  // namespace Platform
