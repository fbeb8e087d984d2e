// One renderer's device textures, made lazily from the texture sources the first time each is drawn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/render/DrawnForms.h"

struct SDL_Renderer;
struct SDL_Surface;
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
    // True when Get would not rasterise: a texture drawn from SVG text is rasterised on a worker thread
    // first (this call starts it), so that frames which only make pictures ahead never stall on one.
    bool Prepare(const Texture& texture);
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
    // A picture rasterised to a surface, with what went wrong, for the main thread to log.
    struct Raster {
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        std::string error, warning;
    };
    static Raster Rasterise(const Texture& texture, bool software);
    DeviceTexture Make(const Texture& texture);
    DeviceTexture Upload(const Texture& texture, Raster raster);
    SDL_Texture* MakeTinted(SDL_Texture* device, uint32_t rgba);
    // The worker's side: one thread, first asked first made.
    struct Job {
        uint64_t serial;
        std::shared_ptr<const Texture> source;
    };
    struct Made {
        std::weak_ptr<const Texture> source;
        Raster raster;
    };
    void Work();
    // Takes the worker's picture of this texture, waiting if it is being made; false if it was not asked.
    bool TakeRaster(const Texture& texture, Raster& out);
    std::mutex workMutex_;
    std::condition_variable workChanged_;
    std::deque<Job> queue_;
    std::unordered_map<uint64_t, Made> made_;
    uint64_t working_ = 0;  // serial being rasterised, 0: none
    bool stopping_ = false;
    std::thread worker_;

    SDL_Renderer* renderer_;
    bool software_ = false;
    Tint tints_[TINT_SLOTS];
    uint64_t tintClock_ = 0;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unique_ptr<DrawnForms> forms_;
    std::size_t purgeAt_ = 64;
};

}  // namespace Platform
