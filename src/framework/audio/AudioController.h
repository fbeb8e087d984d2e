// Plays the game's sounds through a pool of mixer voices, keeps one volume per audio type in the "audio"
// record and announces changes. Works without a sound device (silently) and before Init (plays are
// logged and dropped, volumes are kept in memory).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/audio/AudioClip.h"
#include "framework/audio/AudioClips.h"
#include "framework/save/ISaveObject.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/util/AnimationCurve.h"

namespace Platform {
class AudioSource;
class MusicTrack;
class SoundClip;
class Transform;
}  // namespace Platform

namespace Tallowick {

enum class AudioType : int32_t { Music = 0, Sound = 1 };

class AudioSave : public SaveRecord<AudioSave> {
public:
    struct VolumeData {
        int32_t AudioType = 0;
        float Volume = 1;
        static constexpr auto Fields() {
            return std::tuple{SaveField("AudioType", &VolumeData::AudioType), SaveField("Volume", &VolumeData::Volume)};
        }
    };
    std::vector<VolumeData> VolumeDatas;
    void Flush() override;
    static constexpr auto Fields() { return std::tuple{SaveField("VolumeDatas", &AudioSave::VolumeDatas)}; }
};

// One pooled voice and what it plays.
class AudioSourceCase {
public:
    AudioSourceCase();
    ~AudioSourceCase();
    Platform::AudioSource& source() { return *source_; }
    bool IsPlaying() const;
    AudioType audioType = AudioType::Sound;
    float clipVolume = 1;

private:
    std::unique_ptr<Platform::AudioSource> source_;
};

class AudioController {
public:
    static void Init(const Tallowick::AudioClips* audioClips, int audioSourcesPoolSize);
    static void OverrideDefaultSettings(float maxDistance, float spread, Platform::AnimationCurve rolloffCurve);
    static bool IsInitialized();

    static const Tallowick::AudioClips& AudioClips();
    static void PlaySound(const AudioClip& clip, float volumePercentage = 1, float pitch = 1, float minDelay = 0);
    static void PlaySound(const AudioClip& clip, Platform::Vector3 position, float volumePercentage, float pitch,
                          float minDelay);
    static void SetVolume(AudioType type, float volume);
    static float GetVolume(AudioType type);
    static bool IsAudioTypeActive(AudioType type);
    static MulticastCallback<AudioType, float>& VolumeChanged();

    // The listener follows this object until it goes or is reset.
    static void AttachAudioListener(Platform::Transform* parent);
    static void ResetAudioLisenerParent();
    static void ReleaseSources();

    static std::size_t PoolSize();
    // The mixer form of a clip the game makes, made on first use; null when silent or unknown.
    static std::shared_ptr<Platform::SoundClip> Resolve(const AudioClip& clip);
    // The game's tune, made once per process (note data with a sound font, else synthesised); waits for
    // it when it is being made.
    static Platform::MusicTrack* Music();
    // Starts making the tune on a worker thread, if it is not made yet.
    static void PrepareMusic();
    // Starts making it as PrepareMusic does; true once Music() would not wait.
    static bool MusicReady();

    // Raised for every play request, heard or not (tests, the replay transcript).
    static MulticastCallback<const AudioClip&>& SoundPlayed();
    // Forgets listeners and state (tests, teardown); the device and the made clips stay for the process.
    static void Reset();
};

}  // namespace Tallowick
