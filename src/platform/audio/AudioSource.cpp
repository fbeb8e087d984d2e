/*
 * Plays a clip on one mixer channel, turning volume, roll-off and balance into that channel's
 * level and panning. Play takes a channel when it has none, Stop keeps it, and the destructor
 * gives it back. Volume, blend and position reach the channel as they are set, while clip, pitch
 * and loop wait for the next Play. A listener that moves is heard only after the next Apply.
 */
#include "platform/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"

namespace Platform {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (channel_ >= 0) AudioDevice::ReleaseChannel(channel_);
}

float AudioSource::SpatialGain() const {
    if (blend_ <= 0) return 1;
    const Vector3 d = position_ - AudioDevice::ListenerPosition();
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float t = maxDistance_ > 0 ? std::clamp(dist / maxDistance_, 0.0f, 1.0f) : 1.0f;
    const float g = std::clamp(rolloff_.Evaluate(t), 0.0f, 1.0f);
    // Blend fades between flat and placed: a curve level of 0.2 at blend 0.5 gives 1 - 0.8 * 0.5 =
    // 0.6.
    return 1 + (g - 1) * std::clamp(blend_, 0.0f, 1.0f);
}

float AudioSource::Pan() const {
    if (blend_ <= 0) return 0;
    const Vector3 d = position_ - AudioDevice::ListenerPosition();
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dist < 1e-4f) return 0;
    const float width = 1 - std::clamp(spread_, 0.0f, 360.0f) / 360.0f;
    // Direction is taken along the world's x axis: an offset of (3, 0, 4) with spread 180 and
    // blend 1 gives 0.6 * 0.5 = 0.3.
    return std::clamp(d.x / dist * width * std::clamp(blend_, 0.0f, 1.0f), -1.0f, 1.0f);
}

void AudioSource::Apply() {
    if (channel_ < 0) return;
    const float v = std::clamp(volume_ * SpatialGain(), 0.0f, 1.0f);
    Mix_Volume(channel_, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    const float pan = Pan();
    // Balance only turns the far side down: pan 0.2 gives left 204 and right 255.
    const auto left = static_cast<Uint8>(std::lround(std::min(1.0f, 1 - pan) * 255));
    const auto right = static_cast<Uint8>(std::lround(std::min(1.0f, 1 + pan) * 255));
    Mix_SetPanning(channel_, left, right);
}

void AudioSource::SetVolume(float v) {
    volume_ = v;
    Apply();
}

void AudioSource::SetSpatialBlend(float b) {
    blend_ = b;
    Apply();
}

void AudioSource::SetPosition(Vector3 p) {
    position_ = p;
    Apply();
}

void AudioSource::Play() {
    if (!clip_ || !AudioDevice::IsOpen()) return;
    if (channel_ < 0) channel_ = AudioDevice::AcquireChannel();
    if (channel_ < 0) return;
    Mix_HaltChannel(channel_);
    Apply();
    Mix_PlayChannel(channel_, clip_->ChunkAt(pitch_), loop_ ? -1 : 0);
}

void AudioSource::Stop() {
    if (channel_ >= 0 && AudioDevice::IsOpen()) Mix_HaltChannel(channel_);
}

bool AudioSource::IsPlaying() const {
    return channel_ >= 0 && AudioDevice::IsOpen() && Mix_Playing(channel_) != 0;
}

}  // namespace Platform
