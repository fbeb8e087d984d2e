/*
 * Wraps a looping AudioSource around a clip that comes either from rendered note data or from a
 * synthesised buffer; both ways end in On. The volume is also kept here, so one set while the
 * device is closed is applied by the next Play.
 */
#include "platform/audio/MusicTrack.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MidiRender.h"
#include "platform/util/Log.h"

namespace Platform {

std::unique_ptr<MusicTrack> MusicTrack::FromMidi(const std::vector<uint8_t>& smf, float loopSeconds) {
    if (!AudioDevice::IsOpen() || AudioDevice::SoundFont().empty() || smf.empty()) return nullptr;
    std::string error;
    const int rate = AudioDevice::SampleRate();
    // Rendering at the device's rate lets FromStereo hand the samples over unconverted when the
    // device is also 16-bit stereo.
    auto loop = RenderMidiLoop(smf, AudioDevice::SoundFont(), rate, loopSeconds, &error);
    if (loop.empty()) {
        Log::Warning("[Audio]: the note data could not be played ({}).", error);
        return nullptr;
    }
    return On(SoundClip::FromStereo("music", std::move(loop), rate), true);
}

std::unique_ptr<MusicTrack> MusicTrack::FromPcm(const Synth::Buffer& loop) {
    return On(SoundClip::FromPcm("music", loop), false);
}

std::unique_ptr<MusicTrack> MusicTrack::On(std::shared_ptr<SoundClip> clip, bool midi) {
    // Refusing a null clip here means a finished track has its source set, which is why the other
    // methods use pcm_ unchecked.
    if (!clip) return nullptr;
    std::unique_ptr<MusicTrack> t(new MusicTrack());
    t->pcm_ = std::make_unique<AudioSource>();
    t->pcm_->SetClip(std::move(clip));
    t->pcm_->SetLoop(true);
    t->midi_ = midi;
    return t;
}

MusicTrack::~MusicTrack() = default;

void MusicTrack::Play() {
    if (!AudioDevice::IsOpen()) return;
    pcm_->SetVolume(volume_);
    pcm_->Play();
}

void MusicTrack::Stop() {
    if (AudioDevice::IsOpen()) pcm_->Stop();
}

bool MusicTrack::IsPlaying() const {
    return AudioDevice::IsOpen() && pcm_->IsPlaying();
}

void MusicTrack::SetVolume(float v) {
    volume_ = v;
    if (AudioDevice::IsOpen()) pcm_->SetVolume(v);
}

}  // namespace Platform
