// Small synthesis kit for the game's sound effects and its fallback music: tones with partials and glides,
// filtered noise bursts, echo and a room reverb, all on mono float buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Synth {

constexpr int RATE = 44100;

struct Buffer {
    std::vector<float> samples;
    float Seconds() const { return static_cast<float>(samples.size()) / RATE; }
};

enum class Wave { Sine, Triangle, Square, Saw };

// One partial of a tone: frequency ratio to the fundamental, level, and how much faster it decays.
struct Partial {
    float ratio = 1;
    float amp = 1;
    float decayScale = 1;
};

struct Tone {
    float freq = 440;
    float freqEnd = 0;      // glide target over the tone's length; 0 keeps freq
    float amp = 0.5f;
    float attack = 0.005f;  // seconds
    float decay = 0.3f;     // exponential time constant in seconds; 0 holds the level
    float release = 0.02f;  // linear fade at the end, against clicks
    Wave wave = Wave::Sine;
    float vibratoHz = 0;
    float vibratoDepth = 0;  // fraction of the frequency
    std::vector<Partial> partials;  // empty: the fundamental alone
};

struct Noise {
    float amp = 0.3f;
    float attack = 0.001f;
    float decay = 0.05f;
    float lowpass = 8000;     // Hz at the start
    float lowpassEnd = 0;     // glide of the cutoff; 0 keeps it
    float highpass = 0;       // Hz
};

Buffer Silence(float seconds);
// Mixes into buf starting at `start` seconds, growing buf as needed.
void AddTone(Buffer& buf, float start, float duration, const Tone& tone);
void AddNoise(Buffer& buf, float start, float duration, const Noise& noise, uint32_t seed = 1);
void Echo(Buffer& buf, float delay, float feedback, float mix, float tail);
// A Schroeder room: four combs into two all-passes, mixed wet over dry.
void Reverb(Buffer& buf, float mix, float room, float tail);
void Lowpass(Buffer& buf, float cutoff);
void Normalize(Buffer& buf, float peak);
void FadeOut(Buffer& buf, float seconds);
float Peak(const Buffer& buf);

// A 16-bit PCM RIFF file image of the buffer (mono, RATE).
std::vector<uint8_t> ToWav(const Buffer& buf);
// A 16-bit stereo RIFF file image of interleaved samples.
std::vector<uint8_t> ToWav(const std::vector<int16_t>& stereo, int rate);

// Equal-tempered frequency of a MIDI note number.
float NoteHz(int note);

}  // namespace Platform::Synth
