// A sound effect in mixer form, made from PCM in memory. Copies at other pitches are made on first use and
// kept, since the mixer has no pitch control of its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

struct Mix_Chunk;

namespace Platform {

class SoundClip {
public:
    // Null when the mixer is not open or the data cannot be read.
    static std::shared_ptr<SoundClip> FromPcm(std::string name, const Synth::Buffer& pcm);
    // Interleaved stereo 16-bit at `rate`, held only in the mixer's form: it plays at its own pitch alone.
    static std::shared_ptr<SoundClip> FromStereo(std::string name, std::vector<int16_t> stereo, int rate);
    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return seconds_; }
    const Synth::Buffer& pcm() const { return pcm_; }
    // The chunk that plays at this pitch (1 = as made); pitches are kept to two decimals.
    Mix_Chunk* ChunkAt(float pitch);

private:
    SoundClip() = default;
    std::string name_;
    Synth::Buffer pcm_;
    float seconds_ = 0;
    std::vector<int16_t> raw_;  // the samples a chunk in the mixer's own form plays from
    Mix_Chunk* chunk_ = nullptr;
    std::map<int, Mix_Chunk*> pitched_;
};

}  // namespace Platform
