/*
 * Drives the shared music track on behalf of one active source at a time. What reaches the track
 * is the music volume times the source's level times its multiplier, and it goes through Apply.
 * Init must run first to fetch the track and subscribe to volume changes; if the tune is not
 * ready, Update picks it up later.
 */
#include "framework/audio/MusicSource.h"

#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/audio/MusicTrack.h"

namespace Tallowick {

namespace {
Platform::Handle<MusicSource> defaultSource;
Platform::Handle<MusicSource> activeSource;
}  // namespace

void MusicSource::Init() {
    // The tune may still be in the making; it joins in Update, set to what the source asks by then.
    waiting_ = !AudioController::MusicReady();
    track_ = waiting_ ? nullptr : AudioController::Music();
    if (volumeMultiplier_ < 0) volumeMultiplier_ = AudioController::AudioClips().musicVolume;
    level_ = 1;
    Apply(AudioController::GetVolume(AudioType::Music) * volumeMultiplier_);
    // The token check keeps a second Init from subscribing twice.
    if (volumeToken_ == 0)
        volumeToken_ = AudioController::VolumeChanged().Add([this](AudioType type, float volume) {
            // The configured level still applies after a toggle, as it does everywhere else.
            if (type == AudioType::Music) Apply(volume * level_ * volumeMultiplier_);
        });
}

void MusicSource::Update(float) {
    if (!waiting_ || !AudioController::MusicReady()) return;
    waiting_ = false;
    track_ = AudioController::Music();
    // Hands over the volume asked for while there was no track, then starts playback that Activate
    // could not.
    Apply(applied_);
    if (track_ && IsActive()) track_->Play();
}

void MusicSource::Unload() {
    if (volumeToken_) AudioController::VolumeChanged().Remove(volumeToken_);
    volumeToken_ = 0;
}

void MusicSource::OnDestroy() {
    Unload();
    // The tween's callback captures this source, so it must not outlive it.
    TweenExtensions::KillActive(fade_);
    if (activeSource == this) {
        if (track_) track_->Stop();
        activeSource = nullptr;
    }
    if (defaultSource == this) defaultSource = nullptr;
}

void MusicSource::SetAsDefault() { defaultSource = this; }

void MusicSource::Activate() {
    if (activeSource == this) return;
    if (MusicSource* other = activeSource.Get()) {
        other->Apply(0);
        // Both sources may hold the same track; stopping it then would cut off the music being
        // taken over.
        if (other->track_ && other->track_ != track_) other->track_->Stop();
    }
    activeSource = this;
    // Fade starts from level_, so zero makes the new source rise from silence.
    level_ = 0;
    Apply(0);
    if (track_) track_->Play();
    Fade(1, DEFAULT_FADE_DURATION);
}

void MusicSource::SetVolume(float v) {
    // With the music volume at 0.5, a level of 0.5 and a multiplier of 0.8, the track gets 0.2.
    level_ = v;
    Apply(AudioController::GetVolume(AudioType::Music) * v * volumeMultiplier_);
}

void MusicSource::Fade(float value, float duration, float delay, std::function<void()> onComplete) {
    TweenExtensions::KillActive(fade_);
    fade_ = Tween::DoFloat(level_, value, duration, [this](float step) { SetVolume(step); }, delay);
    if (onComplete && fade_) fade_->OnComplete(std::move(onComplete));
}

bool MusicSource::IsActive() const { return activeSource == this; }

void MusicSource::ActivateDefault() {
    if (MusicSource* d = defaultSource.Get(); d && !d->IsActive()) d->Activate();
}

MusicSource* MusicSource::Active() { return activeSource.Get(); }

float MusicSource::CurrentVolume() const {
    if (track_) return track_->volume();
    return waiting_ ? applied_ : 0;
}

void MusicSource::Apply(float v) {
    applied_ = v;
    if (track_) track_->SetVolume(v);
}

}  // namespace Tallowick
