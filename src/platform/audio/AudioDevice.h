// The sound output: SDL_mixer opened once per process, the listener's place, and a capture of the final
// mix (tests listen to it; a recorded run writes it to a WAV file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class AudioDevice {
public:
    // Opens the mixer. When the device cannot be opened it retries on SDL's dummy driver, and with no
    // driver at all the game runs silent: every source then reports that it is not playing.
    static bool Open();
    static void Close();
    static bool IsOpen();
    // While silent, Open does nothing (headless runs that no one listens to).
    static void SetSilent(bool silent);
    static bool silent();
    static std::string DriverName();
    static int SampleRate();

    // The world point sounds are heard from.
    static void SetListenerPosition(Vector3 p);
    static Vector3 ListenerPosition();

    // A mixer channel for one source, returned when the source goes.
    static int AcquireChannel();
    static void ReleaseChannel(int channel);

    // The final mix, interleaved stereo 16-bit, from StartCapture on. The capture keeps at most maxSeconds.
    static void StartCapture(float maxSeconds = 600);
    static void StopCapture();
    static std::vector<int16_t> TakeCaptured();
    static std::size_t CapturedFrames();
    static bool WriteWav(const std::string& path, const std::vector<int16_t>& stereo);

    // Sound fonts for note data, first existing path wins; false when none exists.
    static bool SetSoundFonts(const std::vector<std::string>& candidates);
    static const std::string& SoundFont();
};

}  // namespace Platform
