// Looping background music: note data played by the mixer's MIDI synthesiser with a sound font, or, when
// there is none, a rendered PCM loop on a mixer channel of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"

struct _Mix_Music;

namespace Platform {

class MusicTrack {
public:
    // Null when the mixer is not open, no sound font is set, or the data is not playable.
    static std::unique_ptr<MusicTrack> FromMidi(const std::vector<uint8_t>& smf);
    static std::unique_ptr<MusicTrack> FromPcm(const Synth::Buffer& loop);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    void Play();  // loops until stopped
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float v);
    float volume() const { return volume_; }
    bool isMidi() const { return music_ != nullptr; }

private:
    MusicTrack() = default;
    _Mix_Music* music_ = nullptr;
    std::vector<uint8_t> data_;  // the mixer reads note data from this memory while it plays
    std::unique_ptr<AudioSource> pcm_;
    float volume_ = 1;
};

}  // namespace Platform
