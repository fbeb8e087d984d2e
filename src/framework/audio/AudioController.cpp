/*
 * Runs on two static stores: State, which Reset clears, and Made, whose clips and tune outlive it.
 * Init loads the saved volumes, starts a worker that synthesises clips ahead and fills the voice
 * pool. A play request goes through Play, which announces it, takes an idle voice, has Resolve
 * supply the samples and sets the volume. The tune is made on a second thread and collected by
 * Music. Workers hand over results through futures and leave the maps alone; nothing here is
 * locked, so calls belong on one thread.
 */
#include "framework/audio/AudioController.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "framework/audio/GameSounds.h"
#include "framework/save/SaveController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicTrack.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/util/Log.h"
#include "platform/util/WorkerThread.h"

namespace Tallowick {

namespace {
struct State {
    bool initialized = false;
    bool failed = false;  // Init was given no clip set
    Tallowick::AudioClips clips;
    std::vector<std::unique_ptr<AudioSourceCase>> pool;
    AudioSave* save = nullptr;
    std::map<AudioType, float> volumes;
    MulticastCallback<AudioType, float> volumeChanged;
    MulticastCallback<const AudioClip&> played;
    float maxDistance = 30;
    float spread = 180;
    Platform::AnimationCurve rolloff = Platform::AnimationCurve::Linear(0, 1, 1, 0);
    Platform::Handle<Platform::GameObject> listenerParent;
};
State& S() {
    static State s;
    return s;
}

// Made clips outlive a controller reset: synthesis is the costly part and a test process starts the game
// many times.
struct Made {
    // A null entry marks a name that gave no samples, so its error is logged once and not on every
    // play.
    std::map<std::string, std::shared_ptr<Platform::SoundClip>, std::less<>> clips;
    std::unique_ptr<Platform::MusicTrack> music;
    // Set once Music has taken the finished tune; from then on PrepareMusic starts nothing.
    bool musicTried = false;
    // Samples being synthesised off the main thread, so that start-up does not wait for them; Resolve
    // takes them (waiting if it must) when a clip is first asked for.
    std::map<std::string, std::shared_future<Platform::Synth::Buffer>, std::less<>> pending;
    std::thread worker;
    // The tune being made on a thread of its own: loading a sound font takes longer than a frame.
    struct Tune {
        std::unique_ptr<Platform::MusicTrack> midi;
        Platform::Synth::Buffer loop;  // the synthesised form, when the note data cannot be played
        Platform::Log::HeldLines lines;
    };
    std::future<Tune> tune;
    // Waiting on the tune does not consume it: the result stays in the future for a later Music
    // call.
    void Join() {
        if (worker.joinable()) worker.join();
        if (tune.valid()) tune.wait();
    }
    // Destroying a thread that is still joinable ends the process, so the worker is joined first.
    ~Made() { Join(); }
};
Made& M() {
    static Made m;
    return m;
}

// One worker makes them all in turn: a clip asked for early waits only for those before it.
void SynthesiseAhead(const std::vector<std::string>& names) {
    if (names.empty()) return;
    Made& m = M();
    // Assigning over a joinable std::thread would terminate the process, so an earlier batch is
    // finished first.
    if (m.worker.joinable()) m.worker.join();
    std::vector<std::promise<Platform::Synth::Buffer>> all(names.size());
    // Every future is in the map before the worker starts, so the worker touches only its promises
    // and Resolve can look names up meanwhile.
    for (std::size_t i = 0; i < names.size(); ++i)
        m.pending[names[i]] = all[i].get_future().share();
    m.worker = std::thread([names, all = std::move(all)]() mutable {
        for (std::size_t i = 0; i < names.size(); ++i)
            all[i].set_value(GameSounds::Make(names[i]));
    });
}

std::unique_ptr<AudioSourceCase> MakeSource() {
    State& s = S();
    auto c = std::make_unique<AudioSourceCase>();
    c->source().SetMaxDistance(s.maxDistance);
    c->source().SetSpread(s.spread);
    c->source().SetRolloffCurve(s.rolloff);
    return c;
}

// Reuses the first silent voice and grows the pool when all are busy: with two voices playing, a
// third sound adds a third voice, which stays for reuse.
AudioSourceCase* GetSource() {
    State& s = S();
    for (auto& c : s.pool)
        if (!c->IsPlaying()) return c.get();
    s.pool.push_back(MakeSource());
    return s.pool.back().get();
}

void UpdateListener() {
    if (auto* p = S().listenerParent.Get()) Platform::AudioDevice::SetListenerPosition(p->transform().position());
}

void Play(const AudioClip& clip, const Platform::Vector3* at, float volumePercentage, float pitch) {
    State& s = S();
    if (!clip) {
        Platform::Log::Error("[AudioController]: Audio clip is null");
        return;
    }
    s.played.Invoke(clip);
    // Tools and tests run the board without the service; a failed start was reported once by Init.
    if (!s.initialized) return;
    AudioSourceCase* c = GetSource();
    auto& src = c->source();
    // Voices are reused, so the blend is set on each play; otherwise a flat sound could inherit
    // the position of an earlier one.
    src.SetSpatialBlend(at ? 1.0f : 0.0f);
    if (at) {
        // The listener is not tracked every frame; its position is brought up to date when a
        // positioned sound needs it.
        UpdateListener();
        src.SetPosition(*at);
    }
    src.SetPitch(pitch);
    c->audioType = AudioType::Sound;
    // Kept apart from the type's volume so that SetVolume can rescale a playing voice. At a type
    // volume of 0.5, a clip played at 0.8 sounds at 0.4.
    c->clipVolume = volumePercentage;
    src.SetClip(AudioController::Resolve(clip));
    src.SetVolume(AudioController::GetVolume(AudioType::Sound) * volumePercentage);
    src.Play();
}
}  // namespace

void AudioSave::Flush() {
    // Rebuilt from the live volumes at each save; a type that was never set is written as 1.
    VolumeDatas.clear();
    for (AudioType t : {AudioType::Music, AudioType::Sound})
        VolumeDatas.push_back({static_cast<int32_t>(t), AudioController::GetVolume(t)});
}

AudioSourceCase::AudioSourceCase() : source_(std::make_unique<Platform::AudioSource>()) {}
AudioSourceCase::~AudioSourceCase() = default;
bool AudioSourceCase::IsPlaying() const { return source_->IsPlaying(); }

void AudioController::Init(const Tallowick::AudioClips* audioClips, int audioSourcesPoolSize) {
    State& s = S();
    if (!audioClips) {
        Platform::Log::Error("[AudioController]: Audio Clips is NULL! Please assign audio clips scriptable on Audio "
                             "Controller script.");
        s.failed = true;
        return;
    }
    s.save = SaveController::GetSaveObject<AudioSave>("audio");
    // Types missing from the record have no entry here and read as 1 through GetVolume.
    s.volumes.clear();
    if (s.save)
        for (const auto& v : s.save->VolumeDatas) {
            // A hand-edited file may hold any number; keep what the mixer can play.
            const float volume = std::clamp(v.Volume, 0.0f, 1.0f);
            if (v.AudioType == 0 || v.AudioType == 1) s.volumes[static_cast<AudioType>(v.AudioType)] = volume;
        }
    s.clips = *audioClips;
    // The tune's worker reads the sound fonts: it ends before they change.
    if (M().tune.valid()) M().tune.wait();
    if (!audioClips->soundFonts.empty()) Platform::AudioDevice::SetSoundFonts(audioClips->soundFonts);
    // Made ahead, so the first tap does not wait for synthesis; unknown names are reported now.
    std::vector<std::string> ahead;
    for (const AudioClip* c : {&s.clips.screwPick, &s.clips.screwPlace, &s.clips.plankComplete,
                               &s.clips.tutorialComplete, &s.clips.levelComplete, &s.clips.levelFailed,
                               &s.clips.buttonSound}) {
        // Without an open device Resolve returns null anyway, so synthesis would be wasted.
        if (!*c || !Platform::AudioDevice::IsOpen()) continue;
        Made& m = M();
        // Made clips survive Reset, so a second Init synthesises only names that are new.
        if (m.clips.contains(c->name) || m.pending.contains(c->name)) continue;
        if (!GameSounds::Has(c->name)) {
            // Called for its side effect: when no samples come back, it logs the name and stores
            // the null entry that makes the next Init skip it.
            Resolve(*c);
            continue;
        }
        // Two roles may share one clip name; it is synthesised once.
        if (std::find(ahead.begin(), ahead.end(), c->name) == ahead.end()) ahead.push_back(c->name);
    }
    SynthesiseAhead(ahead);
    // MakeSource reads the distance, spread and rolloff as they stand now, so the new pool takes
    // up any override made before Init. A requested size of 0 still gives one voice.
    s.pool.clear();
    for (int i = 0; i < std::max(1, audioSourcesPoolSize); ++i) s.pool.push_back(MakeSource());
    s.initialized = true;
}

// Applies to voices made from here on; those already in the pool keep their old settings.
void AudioController::OverrideDefaultSettings(float maxDistance, float spread, Platform::AnimationCurve rolloffCurve) {
    State& s = S();
    s.maxDistance = maxDistance;
    s.spread = spread;
    s.rolloff = std::move(rolloffCurve);
}

bool AudioController::IsInitialized() { return S().initialized; }

const Tallowick::AudioClips& AudioController::AudioClips() { return S().clips; }

void AudioController::PlaySound(const AudioClip& clip, float volumePercentage, float pitch, float /*minDelay*/) {
    Play(clip, nullptr, volumePercentage, pitch);
}

void AudioController::PlaySound(const AudioClip& clip, Platform::Vector3 position, float volumePercentage,
                                float pitch, float /*minDelay*/) {
    Play(clip, &position, volumePercentage, pitch);
}

void AudioController::SetVolume(AudioType type, float volume) {
    State& s = S();
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Only voices sounding now need the change, as Play works out the volume afresh for an idle
    // one. A clip at 0.5 under a new volume of 0.4 drops to 0.2.
    for (auto& c : s.pool)
        if (c->IsPlaying() && c->audioType == type) c->source().SetVolume(c->clipVolume * volume);
    s.volumes[type] = volume;
    // Before Init there is no record to write, so the volume stays in memory only.
    if (s.save) SaveController::MarkAsSaveIsRequired();
    s.volumeChanged.Invoke(type, volume);
}

float AudioController::GetVolume(AudioType type) {
    const auto& v = S().volumes;
    auto it = v.find(type);
    return it == v.end() ? 1.0f : it->second;
}

bool AudioController::IsAudioTypeActive(AudioType type) { return GetVolume(type) == 1.0f; }

MulticastCallback<AudioType, float>& AudioController::VolumeChanged() { return S().volumeChanged; }

void AudioController::AttachAudioListener(Platform::Transform* parent) {
    S().listenerParent = parent ? &parent->gameObject() : nullptr;
    UpdateListener();
}

void AudioController::ResetAudioLisenerParent() {
    S().listenerParent = nullptr;
    // Set here because UpdateListener does nothing without a parent and would leave the last
    // position in force.
    Platform::AudioDevice::SetListenerPosition({0, 0, 0});
}

// Stops the voices but keeps them in the pool for the next play.
void AudioController::ReleaseSources() {
    for (auto& c : S().pool)
        if (c->IsPlaying()) c->source().Stop();
}

std::size_t AudioController::PoolSize() { return S().pool.size(); }

// Looks in the made clips first, then takes samples from the worker, waiting if they are not
// ready, and as a last resort synthesises on the calling thread.
std::shared_ptr<Platform::SoundClip> AudioController::Resolve(const AudioClip& clip) {
    if (!clip || !Platform::AudioDevice::IsOpen()) return nullptr;
    Made& m = M();
    if (auto it = m.clips.find(clip.name); it != m.clips.end()) return it->second;
    Platform::Synth::Buffer pcm;
    if (auto it = m.pending.find(clip.name); it != m.pending.end()) {
        // The shared future returns a reference to its own buffer, so the samples are copied out
        // before the entry is erased.
        pcm = it->second.get();
        m.pending.erase(it);
    } else {
        pcm = GameSounds::Make(clip.name);
    }
    if (pcm.samples.empty()) {
        Platform::Log::Error("[AudioController]: there is no sound named '{}'.", clip.name);
        m.clips[clip.name] = nullptr;
        return nullptr;
    }
    auto made = Platform::SoundClip::FromPcm(clip.name, pcm);
    m.clips[clip.name] = made;
    return made;
}

void AudioController::PrepareMusic() {
    Made& m = M();
    if (m.musicTried || m.tune.valid() || !Platform::AudioDevice::IsOpen()) return;
    // The async policy forces a real thread. A deferred task would never report ready to
    // MusicReady and would run inside Music.
    m.tune = std::async(std::launch::async, [] {
        Platform::WorkerThreadScope thread;
        Made::Tune t;
        Platform::Log::HoldThisThread(&t.lines);
        const auto song = GameSounds::Tune();
        // Beats times 60 over beats per minute gives the length in seconds: 64 beats at 120 make
        // 32.
        t.midi = Platform::MusicTrack::FromMidi(Platform::WriteMidi(song), song.lengthBeats * 60 / song.bpm);
        if (!t.midi) t.loop = GameSounds::RenderTune(song);
        // The log is holding a pointer to this local's lines, so it must let go before the result
        // is returned.
        Platform::Log::HoldThisThread(nullptr);
        return t;
    });
}

bool AudioController::MusicReady() {
    PrepareMusic();
    Made& m = M();
    // An invalid future here means the tune was already taken or there is no device; Music returns
    // at once in both cases.
    return !m.tune.valid() || m.tune.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

Platform::MusicTrack* AudioController::Music() {
    Made& m = M();
    if (m.musicTried || !Platform::AudioDevice::IsOpen()) return m.music.get();
    PrepareMusic();
    // Blocks until the tune is done and leaves the future invalid, which is why musicTried is set
    // right after.
    Made::Tune t = m.tune.get();
    m.musicTried = true;
    // Lines held back on the worker are written here, in their order, by the thread that collects
    // the tune.
    for (const auto& [level, line] : t.lines)
        Platform::Log::Write(level, line);
    m.music = std::move(t.midi);
    if (!m.music) {
        Platform::Log::Info("[AudioController]: no sound font for the tune; playing its synthesised form.");
        m.music = Platform::MusicTrack::FromPcm(t.loop);
    }
    return m.music.get();
}

MulticastCallback<const AudioClip&>& AudioController::SoundPlayed() { return S().played; }

void AudioController::Reset() {
    State& s = S();
    // Nothing runs on behind a reset: a teardown may close the device next.
    M().Join();
    ReleaseSources();
    if (M().music) M().music->Stop();
    // Drops the pool, volumes, callbacks and save pointer together. Init must run again before
    // sounds are heard, but it finds the clips already made.
    s = {};
}

}  // namespace Tallowick
