// Looping background music on a mixer channel of its own: note data played once through the sound font
// into a PCM loop, or, when there is no sound font, a loop synthesised in code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"

namespace Platform {

class MusicTrack {
public:
    // Null when the mixer is not open, no sound font is set, or the data is not playable. The notes are
    // rendered here (a fraction of a second of work per minute of music): call it off the frame.
    static std::unique_ptr<MusicTrack> FromMidi(const std::vector<uint8_t>& smf, float loopSeconds);
    static std::unique_ptr<MusicTrack> FromPcm(const Synth::Buffer& loop);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    void Play();  // loops until stopped
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float v);
    float volume() const { return volume_; }
    // Made from note data with the sound font.
    bool isMidi() const { return midi_; }

private:
    MusicTrack() = default;
    static std::unique_ptr<MusicTrack> On(std::shared_ptr<SoundClip> clip, bool midi);
    std::unique_ptr<AudioSource> pcm_;
    bool midi_ = false;
    float volume_ = 1;
};

}  // namespace Platform
