// Plays the game's sounds. Seam: this is the silent stand-in until the audio issue builds the mixer side;
// callers already make their calls where the game makes them, and tests can listen to what was asked.
#pragma once

#include <functional>

#include "framework/audio/AudioClip.h"
#include "framework/audio/AudioClips.h"
#include "framework/utils/Callbacks.h"

namespace Tallowick {

class AudioController {
public:
    static const Tallowick::AudioClips& AudioClips();
    // Silent for now; raises SoundPlayed with the clip.
    static void PlaySound(const AudioClip& clip, float volume = 1.0f);

    static MulticastCallback<const AudioClip&>& SoundPlayed();
    // Forgets listeners (tests).
    static void Reset();
};

}  // namespace Tallowick
