#include "framework/audio/AudioController.h"

namespace Tallowick {

namespace {
struct State {
    Tallowick::AudioClips clips;
    MulticastCallback<const AudioClip&> played;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

const Tallowick::AudioClips& AudioController::AudioClips() {
    return S().clips;
}

void AudioController::PlaySound(const AudioClip& clip, float /*volume*/) {
    if (!clip) return;
    S().played.Invoke(clip);
}

MulticastCallback<const AudioClip&>& AudioController::SoundPlayed() {
    return S().played;
}

void AudioController::Reset() {
    S().played.Clear();
}

}  // namespace Tallowick
