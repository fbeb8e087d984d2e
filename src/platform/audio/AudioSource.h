// One voice of the mixer: a clip with volume, pitch and loop, heard flat (2D) or from a world point (3D),
// where the roll-off curve over the maximum distance sets the level and the direction sets the balance,
// narrowed by the spread.
#pragma once

#include <memory>

#include "platform/audio/SoundClip.h"
#include "platform/core/Math.h"
#include "platform/util/AnimationCurve.h"

namespace Platform {

class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(std::shared_ptr<SoundClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<SoundClip>& clip() const { return clip_; }
    void SetVolume(float v);
    float volume() const { return volume_; }
    void SetPitch(float p) { pitch_ = p; }
    float pitch() const { return pitch_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // 0 heard flat, 1 fully placed in the world.
    void SetSpatialBlend(float b);
    float spatialBlend() const { return blend_; }
    void SetPosition(Vector3 p);
    Vector3 position() const { return position_; }
    void SetMaxDistance(float d) { maxDistance_ = d; }
    float maxDistance() const { return maxDistance_; }
    // Degrees: 0 a point source panned fully, 360 heard from everywhere.
    void SetSpread(float degrees) { spread_ = degrees; }
    float spread() const { return spread_; }
    // Level over distance / maxDistance, clamped to 0..1.
    void SetRolloffCurve(AnimationCurve c) { rolloff_ = std::move(c); }

    void Play();
    void Stop();
    bool IsPlaying() const;

    // What the placement gives: level factor and left/right balance (-1..1), for the current listener.
    float SpatialGain() const;
    float Pan() const;

private:
    void Apply();
    std::shared_ptr<SoundClip> clip_;
    int channel_ = -1;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    float blend_ = 0;
    Vector3 position_;
    float maxDistance_ = 30;
    float spread_ = 180;
    AnimationCurve rolloff_ = AnimationCurve::Linear(0, 1, 1, 0);
};

}  // namespace Platform
