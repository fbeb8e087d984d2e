#include "platform/audio/MusicTrack.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/util/Log.h"

namespace Platform {

std::unique_ptr<MusicTrack> MusicTrack::FromMidi(const std::vector<uint8_t>& smf) {
    if (!AudioDevice::IsOpen() || AudioDevice::SoundFont().empty() || smf.empty()) return nullptr;
    std::unique_ptr<MusicTrack> t(new MusicTrack());
    t->data_ = smf;
    SDL_RWops* rw = SDL_RWFromConstMem(t->data_.data(), static_cast<int>(t->data_.size()));
    t->music_ = rw ? Mix_LoadMUSType_RW(rw, MUS_MID, 1) : nullptr;
    if (!t->music_) {
        Log::Warning("[Audio]: the note data could not be played ({}).", Mix_GetError());
        return nullptr;
    }
    return t;
}

std::unique_ptr<MusicTrack> MusicTrack::FromPcm(const Synth::Buffer& loop) {
    auto clip = SoundClip::FromPcm("music", loop);
    if (!clip) return nullptr;
    std::unique_ptr<MusicTrack> t(new MusicTrack());
    t->pcm_ = std::make_unique<AudioSource>();
    t->pcm_->SetClip(std::move(clip));
    t->pcm_->SetLoop(true);
    return t;
}

MusicTrack::~MusicTrack() {
    if (music_) {
        if (AudioDevice::IsOpen()) Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
}

void MusicTrack::Play() {
    if (!AudioDevice::IsOpen()) return;
    if (music_) {
        Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        Mix_PlayMusic(music_, -1);
    } else if (pcm_) {
        pcm_->SetVolume(volume_);
        pcm_->Play();
    }
}

void MusicTrack::Stop() {
    if (!AudioDevice::IsOpen()) return;
    if (music_) Mix_HaltMusic();
    if (pcm_) pcm_->Stop();
}

bool MusicTrack::IsPlaying() const {
    if (!AudioDevice::IsOpen()) return false;
    if (music_) return Mix_PlayingMusic() != 0;
    return pcm_ && pcm_->IsPlaying();
}

void MusicTrack::SetVolume(float v) {
    volume_ = v;
    if (!AudioDevice::IsOpen()) return;
    if (music_) Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (pcm_) pcm_->SetVolume(v);
}

}  // namespace Platform
