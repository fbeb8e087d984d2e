/*
 * Turns samples in memory into chunks the mixer can play, and owns those chunks until the clip is
 * destroyed. Mono buffers pass through a WAV image so that the mixer converts them to its own
 * format; stereo data that already fits is played in place. A mono clip also keeps its samples,
 * from which ChunkAt makes pitched copies, while a stereo clip leaves them empty and so has one
 * chunk only.
 */
#include "platform/audio/SoundClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/util/Log.h"

namespace Platform {

namespace {
// Bounds the memory one clip can take: once this many copies exist, a new pitch plays the clip as
// made.
constexpr std::size_t MAX_PITCHES = 24;

// The loader makes its own copy of the sound, so the WAV bytes may go when this returns; the 1 has
// it close the stream too.
Mix_Chunk* ChunkFrom(const Synth::Buffer& pcm) {
    const auto wav = Synth::ToWav(pcm);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

// Steps through the input at `pitch` samples per output sample, blending neighbours: at 1.5,
// output 1 is halfway between inputs 1 and 2. Pitch 2 halves the length. Reads past the end count
// as silence.
Synth::Buffer Resampled(const Synth::Buffer& in, float pitch) {
    Synth::Buffer out;
    const auto n = static_cast<std::size_t>(static_cast<float>(in.samples.size()) / pitch);
    out.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float at = static_cast<float>(i) * pitch;
        const auto j = static_cast<std::size_t>(at);
        const float f = at - static_cast<float>(j);
        const float a = j < in.samples.size() ? in.samples[j] : 0.0f;
        const float b = j + 1 < in.samples.size() ? in.samples[j + 1] : 0.0f;
        out.samples[i] = a + (b - a) * f;
    }
    return out;
}
}  // namespace

std::shared_ptr<SoundClip> SoundClip::FromPcm(std::string name, const Synth::Buffer& pcm) {
    if (!AudioDevice::IsOpen()) return nullptr;
    Mix_Chunk* chunk = ChunkFrom(pcm);
    if (!chunk) {
        Log::Error("[Audio]: clip '{}' could not be made: {}", name, Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<SoundClip> clip(new SoundClip());
    clip->name_ = std::move(name);
    clip->pcm_ = pcm;
    clip->seconds_ = pcm.Seconds();
    clip->chunk_ = chunk;
    return clip;
}

std::shared_ptr<SoundClip> SoundClip::FromStereo(std::string name, std::vector<int16_t> stereo, int rate) {
    if (!AudioDevice::IsOpen() || stereo.empty() || rate <= 0) return nullptr;
    std::shared_ptr<SoundClip> clip(new SoundClip());
    clip->seconds_ = static_cast<float>(stereo.size() / 2) / static_cast<float>(rate);
    int deviceRate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&deviceRate, &format, &channels);
    if (deviceRate == rate && format == AUDIO_S16SYS && channels == 2) {
        // Already the mixer's own form: it plays from this memory, with no second copy.
        clip->raw_ = std::move(stereo);
        // The chunk points into raw_, which must therefore not be resized or released while the
        // chunk exists.
        clip->chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->raw_.data()),
                                         static_cast<Uint32>(clip->raw_.size() * sizeof(int16_t)));
    } else {
        auto wav = Synth::ToWav(stereo, rate);
        std::vector<int16_t>().swap(stereo);  // not held three times over while the mixer converts
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        clip->chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    if (!clip->chunk_) {
        Log::Error("[Audio]: clip '{}' could not be made: {}", name, Mix_GetError());
        return nullptr;
    }
    clip->name_ = std::move(name);
    return clip;
}

SoundClip::~SoundClip() {
    // A chunk freed while the device is closed is plain memory; while open, Mix_FreeChunk halts its channels.
    if (chunk_) Mix_FreeChunk(chunk_);
    // Null is never stored in the map, because ChunkAt adds a copy only once it has been made.
    for (auto& [key, c] : pitched_) Mix_FreeChunk(c);
}

Mix_Chunk* SoundClip::ChunkAt(float pitch) {
    // Written as a negation so that NaN also falls back to the plain chunk.
    if (!(pitch > 0.01f) || std::fabs(pitch - 1.0f) < 0.005f || pcm_.samples.empty()) return chunk_;
    // The copy is made from the rounded key, not from the pitch asked for: 1.234 and 1.23 both
    // give 123 and share one chunk.
    const int key = static_cast<int>(std::lround(pitch * 100));
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
    if (pitched_.size() >= MAX_PITCHES) return chunk_;
    Mix_Chunk* c = ChunkFrom(Resampled(pcm_, static_cast<float>(key) / 100.0f));
    if (!c) return chunk_;
    pitched_[key] = c;
    return c;
}

}  // namespace Platform
