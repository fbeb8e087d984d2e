// Background music on a scene object: loops the game's tune and follows the music volume, scaled by the
// source's own level. At most one source is active at a time.
#pragma once

#include <functional>

#include "framework/audio/AudioController.h"
#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"

namespace Platform {
class MusicTrack;
}

namespace Tallowick {


class MusicSource : public Platform::Component {
public:
    static constexpr float DEFAULT_FADE_DURATION = 0.3f;

    // volumeMultiplier: the source's configured level (the clip set's music volume by default).
    explicit MusicSource(float volumeMultiplier = -1) : volumeMultiplier_(volumeMultiplier) {}

    void Init();
    void Unload();
    void SetAsDefault();
    void Activate();
    void SetVolume(float v);
    void Fade(float value, float duration, float delay = 0, std::function<void()> onComplete = nullptr);
    bool IsActive() const;
    static void ActivateDefault();
    static MusicSource* Active();

    float volumeMultiplier() const { return volumeMultiplier_; }
    // What the track is set to play at now.
    float CurrentVolume() const;

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void Apply(float v);
    Platform::MusicTrack* track_ = nullptr;
    TweenRef<TweenCase> fade_;
    float volumeMultiplier_;
    float level_ = 1;  // the fade's or SetVolume's factor
    float applied_ = 0;     // the volume last asked for, kept for a track still being made
    bool waiting_ = false;  // the tune is being made
    MulticastCallback<AudioType, float>::Token volumeToken_ = 0;
};

}  // namespace Tallowick
