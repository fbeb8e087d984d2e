/*
 * Runs one process-wide SDL_mixer output and keeps its state in a single object behind S(). Open
 * must succeed before AcquireChannel hands out channels; sources borrow them from a free list and
 * give them back through ReleaseChannel. SDL_mixer calls PostMix with the finished mix, and while
 * a capture is on it copies those samples into a buffer shared under a mutex. StartCapture sizes
 * that buffer by the rate found in Open, and TakeCaptured empties it for WriteWav.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>

#include "platform/audio/Synth.h"
#include "platform/util/Log.h"

namespace Platform {

namespace {
// captureMutex guards captured and captureLimit, which the mixer's callback shares with the
// capture methods. The atomic flag lets that callback leave without locking while nothing is
// recorded.
struct State {
    bool open = false;
    bool silent = false;
    bool audioInit = false;
    int rate = 44100;
    Vector3 listener;
    std::vector<int> freeChannels;
    int channelCount = 0;
    std::string soundFont;
    std::mutex captureMutex;
    std::vector<int16_t> captured;
    std::size_t captureLimit = 0;  // samples
    std::atomic<bool> capturing{false};
};
// Built on the first call, so it also works from the static initialisers of other files.
State& S() {
    static State s;
    return s;
}

// Runs on SDL's audio thread. len counts bytes, and the cast fits the 16-bit format TryOpen asks
// for. When the buffer is full, room is 0 and further samples are dropped.
void PostMix(void*, Uint8* stream, int len) {
    State& s = S();
    if (!s.capturing.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s.captureMutex);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const std::size_t n = static_cast<std::size_t>(len) / 2;
    const std::size_t room = s.captureLimit > s.captured.size() ? s.captureLimit - s.captured.size() : 0;
    s.captured.insert(s.captured.end(), samples, samples + std::min(n, room));
}

// A null driver leaves the choice to SDL. If the mixer fails to open, the audio subsystem is shut
// down again, so the next attempt starts afresh.
bool TryOpen(const char* driver) {
    State& s = S();
    if (SDL_AudioInit(driver) != 0) return false;
    s.audioInit = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_AudioQuit();
        s.audioInit = false;
        return false;
    }
    return true;
}
}  // namespace

bool AudioDevice::Open() {
    State& s = S();
    // An open device wins over the silent flag: SetSilent affects later calls of Open and does not
    // close anything.
    if (s.open) return true;
    if (s.silent) return false;
    const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
    if (!TryOpen(wanted)) {
        Log::Warning("[Audio]: the sound device could not be opened ({}); mixing on the dummy driver.",
                     Mix_GetError());
        if (!TryOpen("dummy")) {
            Log::Warning("[Audio]: no audio driver ({}); the game runs silent.", Mix_GetError());
            return false;
        }
    }
    Mix_Init(MIX_INIT_MID);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The device may run at another rate than the one requested, and capture length and WAV output
    // depend on the real one.
    s.rate = rate > 0 ? rate : 44100;
    s.channelCount = Mix_AllocateChannels(16);
    s.freeChannels.clear();
    // Filled from high to low because AcquireChannel takes from the back, so channel 0 goes out
    // first.
    for (int c = s.channelCount - 1; c >= 0; --c) s.freeChannels.push_back(c);
    Mix_SetPostMix(PostMix, nullptr);
    s.open = true;
    return true;
}

void AudioDevice::Close() {
    State& s = S();
    if (!s.open) return;
    // The callback is removed and playback halted before the mixer closes; the rest undoes Open in
    // reverse order.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_AudioQuit();
    S().audioInit = false;
    s.open = false;
    s.freeChannels.clear();
    s.channelCount = 0;
}

bool AudioDevice::IsOpen() { return S().open; }
void AudioDevice::SetSilent(bool silent) { S().silent = silent; }
bool AudioDevice::silent() { return S().silent; }
std::string AudioDevice::DriverName() {
    const char* d = S().open ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}
int AudioDevice::SampleRate() { return S().rate; }
void AudioDevice::SetListenerPosition(Vector3 p) { S().listener = p; }
Vector3 AudioDevice::ListenerPosition() { return S().listener; }

int AudioDevice::AcquireChannel() {
    State& s = S();
    if (!s.open) return -1;
    if (s.freeChannels.empty()) {
        // When the list runs dry the channels double: 16 become 32, and channel 16 is the next one
        // out.
        const int grown = s.channelCount * 2;
        Mix_AllocateChannels(grown);
        for (int c = grown - 1; c >= s.channelCount; --c) s.freeChannels.push_back(c);
        s.channelCount = grown;
    }
    const int c = s.freeChannels.back();
    s.freeChannels.pop_back();
    return c;
}

// Release a channel once per acquire, since a second release would list it twice. The -1 from a
// failed AcquireChannel is ignored.
void AudioDevice::ReleaseChannel(int channel) {
    State& s = S();
    if (!s.open || channel < 0 || channel >= s.channelCount) return;
    Mix_HaltChannel(channel);
    // Full volume on both sides removes the panning, so the next owner starts centred.
    Mix_SetPanning(channel, 255, 255);
    s.freeChannels.push_back(channel);
}

void AudioDevice::StartCapture(float maxSeconds) {
    State& s = S();
    std::lock_guard lock(s.captureMutex);
    s.captured.clear();
    // Two samples per frame: 600 s at 44100 Hz allow 52,920,000 samples.
    s.captureLimit = static_cast<std::size_t>(std::max(0.0f, maxSeconds) * static_cast<float>(s.rate)) * 2;
    s.capturing = true;
}

void AudioDevice::StopCapture() { S().capturing = false; }

// Swapping keeps the lock short. A capture still running goes on into the emptied buffer.
std::vector<int16_t> AudioDevice::TakeCaptured() {
    State& s = S();
    std::lock_guard lock(s.captureMutex);
    std::vector<int16_t> out;
    out.swap(s.captured);
    return out;
}

std::size_t AudioDevice::CapturedFrames() {
    State& s = S();
    std::lock_guard lock(s.captureMutex);
    return s.captured.size() / 2;
}

bool AudioDevice::WriteWav(const std::string& path, const std::vector<int16_t>& stereo) {
    const auto bytes = Synth::ToWav(stereo, S().rate);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one test catches that too.
    if (!f) {
        Log::Error("[Audio]: could not write '{}'.", path);
        return false;
    }
    return true;
}

bool AudioDevice::SetSoundFonts(const std::vector<std::string>& candidates) {
    State& s = S();
    for (const std::string& p : candidates) {
        std::ifstream f(p, std::ios::binary);
        if (!f) continue;
        s.soundFont = p;
        Mix_SetSoundFonts(p.c_str());
        return true;
    }
    s.soundFont.clear();
    return false;
}

const std::string& AudioDevice::SoundFont() { return S().soundFont; }

}  // namespace Platform
