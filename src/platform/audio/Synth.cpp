/*
 * Builds sounds in code as mono float samples at RATE. AddTone and AddNoise mix into a buffer by
 * adding, lengthening it where needed, and the effects then rework the whole buffer in place.
 * Levels may pass 1 along the way, as only ToWav clamps, so Normalize belongs after the last step
 * that adds level. Echo and Reverb append a tail, so a FadeOut meant for the end of the sound has
 * to follow them.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>

namespace Platform::Synth {

namespace {
constexpr float TAU = 2 * std::numbers::pi_v<float>;

// The phase wraps to 0..1 first, so callers may let it grow. The saw is divided by tanh(1.5) so
// that its softened curve still reaches -1 and 1.
float Osc(Wave w, float phase) {  // phase in turns
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(TAU * p);
        case Wave::Triangle: return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
        // Softened edges keep the square and saw from buzzing like test tones.
        case Wave::Square: return std::tanh(3 * std::sin(TAU * p));
        case Wave::Saw: return std::tanh(1.5f * (2 * p - 1)) / std::tanh(1.5f);
    }
    return 0;
}

// Never shortens, and fills with zeros so that callers can add into the new part straight away.
void Grow(Buffer& buf, std::size_t n) {
    if (buf.samples.size() < n) buf.samples.resize(n, 0.0f);
}

void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}

// Fills in the 44 bytes before the samples, and reserves room for the samples as well so that the
// caller's appends need not reallocate.
std::vector<uint8_t> WavHeader(uint32_t dataBytes, int channels, int rate) {
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF")) out.push_back(static_cast<uint8_t>(c));
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    PutLE(out, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, static_cast<uint32_t>(channels), 2);
    PutLE(out, static_cast<uint32_t>(rate), 4);
    PutLE(out, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLE(out, static_cast<uint32_t>(channels * 2), 2);
    PutLE(out, 16, 2);
    for (char c : std::string_view("data")) out.push_back(static_cast<uint8_t>(c));
    PutLE(out, dataBytes, 4);
    return out;
}
}  // namespace

Buffer Silence(float seconds) {
    Buffer b;
    b.samples.assign(static_cast<std::size_t>(std::max(0.0f, seconds) * RATE), 0.0f);
    return b;
}

// Adds one note on top of what the buffer holds. Each partial runs its own phase, advanced by the
// frequency of the moment, so glides and vibrato bend the pitch without jumps in the wave.
void AddTone(Buffer& buf, float start, float duration, const Tone& t) {
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * RATE);
    const auto n = static_cast<std::size_t>(std::max(0.0f, duration) * RATE);
    Grow(buf, first + n);
    // No destructor: clips are made on a worker that may still run while the process exits.
    static constexpr Partial fundamental[]{{1, 1, 1}};
    const std::span<const Partial> partials = t.partials.empty() ? std::span<const Partial>(fundamental)
                                                                  : std::span<const Partial>(t.partials);
    // Held in double because the sum runs over every sample, and float rounding would build up in
    // long notes.
    std::vector<double> phase(partials.size(), 0.0);
    const float endFreq = t.freqEnd > 0 ? t.freqEnd : t.freq;
    for (std::size_t i = 0; i < n; ++i) {
        const float time = static_cast<float>(i) / RATE;
        // Runs from 0 at the first sample to 1 at the last; a single sample stays at 0 instead of
        // dividing by zero. At the halfway point a glide from 220 to 880 Hz is at 440.
        const float k = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        // A glide on a log scale sounds even, like a slide on a string.
        float f = t.freq * std::pow(endFreq / t.freq, k);
        if (t.vibratoHz > 0) f *= 1 + t.vibratoDepth * std::sin(TAU * t.vibratoHz * time);
        float env = t.attack > 0 ? std::min(1.0f, time / t.attack) : 1.0f;
        const float left = duration - time;
        // Multiplies the attack rather than replacing it, so a note shorter than attack plus
        // release peaks lower but still ends near zero.
        if (t.release > 0 && left < t.release) env *= std::max(0.0f, left / t.release);
        float v = 0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const Partial& pt = partials[p];
            phase[p] += static_cast<double>(f * pt.ratio) / RATE;
            float decay = 1;
            // At time = decay, a partial with scale 1 is down to about 0.37, and one with scale 2
            // to about 0.14.
            if (t.decay > 0) decay = std::exp(-time * pt.decayScale / t.decay);
            v += pt.amp * decay * Osc(t.wave, static_cast<float>(phase[p]));
        }
        buf.samples[first + i] += t.amp * env * v;
    }
}

// Filtered noise that depends only on its arguments: the same seed gives the same sound again.
void AddNoise(Buffer& buf, float start, float duration, const Noise& nz, uint32_t seed) {
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * RATE);
    const auto n = static_cast<std::size_t>(std::max(0.0f, duration) * RATE);
    Grow(buf, first + n);
    // The multiplier spreads neighbouring seeds apart. The 1 keeps seed 0 from starting at state
    // 0, which the xorshift steps below could never leave.
    uint32_t state = seed * 2654435761u + 1;
    float lp = 0, hpIn = 0, hpOut = 0;
    const float endCut = nz.lowpassEnd > 0 ? nz.lowpassEnd : nz.lowpass;
    const float hpA = nz.highpass > 0 ? 1.0f / (1.0f + TAU * nz.highpass / RATE) : 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        const float time = static_cast<float>(i) / RATE;
        const float k = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        // The cutoff glides by ratio, like the pitch in AddTone, so the starting value must be
        // above zero.
        const float cut = nz.lowpass * std::pow(endCut / nz.lowpass, k);
        const float a = 1.0f - std::exp(-TAU * cut / RATE);
        lp += a * (white - lp);
        float v = lp;
        if (nz.highpass > 0) {
            // Passes on changes and lets a steady level die away, which removes the lows that the
            // low-pass left in.
            hpOut = hpA * (hpOut + v - hpIn);
            hpIn = v;
            v = hpOut;
        }
        float env = nz.attack > 0 ? std::min(1.0f, time / nz.attack) : 1.0f;
        if (nz.decay > 0) env *= std::exp(-time / nz.decay);
        const float left = duration - time;
        // The last 5 ms ramp down to avoid a click when the noise is cut off before its decay has
        // finished.
        if (left < 0.005f) env *= std::max(0.0f, left / 0.005f);
        buf.samples[first + i] += nz.amp * env * v;
    }
}

void Echo(Buffer& buf, float delay, float feedback, float mix, float tail) {
    // The floor keeps the delay from reaching zero samples, where wet[i - d] would be the sample
    // being computed.
    const auto d = static_cast<std::size_t>(std::max(0.001f, delay) * RATE);
    const std::size_t dry = buf.samples.size();
    Grow(buf, dry + static_cast<std::size_t>(tail * RATE));
    std::vector<float> wet(buf.samples.size(), 0.0f);
    for (std::size_t i = d; i < wet.size(); ++i)
        wet[i] = (i - d < dry ? buf.samples[i - d] : 0.0f) + feedback * wet[i - d];
    for (std::size_t i = 0; i < wet.size(); ++i)
        buf.samples[i] += mix * wet[i];
}

// Four looped delay lines run side by side on the dry sound, then two short ones in series smear
// their sum into denser echoes.
void Reverb(Buffer& buf, float mix, float room, float tail) {
    const std::size_t dry = buf.samples.size();
    Grow(buf, dry + static_cast<std::size_t>(tail * RATE));
    const std::size_t n = buf.samples.size();
    // Mutually prime delays (in samples at 44.1 kHz) avoid a metallic ring.
    const int combDelays[4] = {1557, 1617, 1491, 1422};
    const int apDelays[2] = {225, 556};
    std::vector<float> out(n, 0.0f);
    for (int c = 0; c < 4; ++c) {
        // Room stretches the delays as well as the feedback: at 0.5 the first line has 1557 * 0.9
        // = 1401 samples and returns 0.82 of its damped output.
        const auto d = static_cast<std::size_t>(combDelays[c] * (0.6f + 0.6f * room));
        std::vector<float> line(d, 0.0f);
        float damp = 0;
        std::size_t pos = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const float y = line[pos];
            // Averaging with the previous value takes some treble off on every pass, so the tail
            // grows duller as it fades.
            damp = y * 0.7f + damp * 0.3f;
            line[pos] = buf.samples[i] + damp * (0.72f + 0.2f * room);
            out[i] += y * 0.25f;
            pos = (pos + 1) % d;
        }
    }
    for (int a = 0; a < 2; ++a) {
        std::vector<float> line(static_cast<std::size_t>(apDelays[a]), 0.0f);
        std::size_t pos = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const float b = line[pos];
            const float y = -out[i] * 0.5f + b;
            line[pos] = out[i] + b * 0.5f;
            out[i] = y;
            pos = (pos + 1) % line.size();
        }
    }
    // The dry part gives way at half the rate the wet part comes in: mix 0.3 keeps 0.85 of the dry
    // sound.
    for (std::size_t i = 0; i < n; ++i)
        buf.samples[i] = buf.samples[i] * (1 - mix * 0.5f) + out[i] * mix;
}

// One-pole filter: each output moves a fixed share of the way to the input, and a higher cutoff
// makes that share larger.
void Lowpass(Buffer& buf, float cutoff) {
    const float a = 1.0f - std::exp(-TAU * cutoff / RATE);
    float y = 0;
    for (float& s : buf.samples) {
        y += a * (s - y);
        s = y;
    }
}

float Peak(const Buffer& buf) {
    float p = 0;
    for (float s : buf.samples) p = std::max(p, std::fabs(s));
    return p;
}

void Normalize(Buffer& buf, float peak) {
    const float p = Peak(buf);
    // Near silence is left as it is, since dividing by such a peak would blow up the residue or
    // divide by zero.
    if (p <= 1e-9f) return;
    for (float& s : buf.samples) s *= peak / p;
}

// The i + 1 brings the last sample to exactly 0: four samples are scaled by 0.75, 0.5, 0.25 and 0.
// A fade longer than the buffer covers all of it.
void FadeOut(Buffer& buf, float seconds) {
    const auto n = std::min(buf.samples.size(), static_cast<std::size_t>(seconds * RATE));
    const std::size_t from = buf.samples.size() - n;
    for (std::size_t i = 0; i < n; ++i)
        buf.samples[from + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
}

std::vector<uint8_t> ToWav(const Buffer& buf) {
    auto out = WavHeader(static_cast<uint32_t>(buf.samples.size() * 2), 1, RATE);
    for (float s : buf.samples) {
        // Clamping comes before scaling because a louder sample would wrap round in 16 bits.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        PutLE(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

std::vector<uint8_t> ToWav(const std::vector<int16_t>& stereo, int rate) {
    // The vector's size already counts both channels, so two bytes per element give the full data
    // size.
    auto out = WavHeader(static_cast<uint32_t>(stereo.size() * 2), 2, rate);
    for (int16_t v : stereo) PutLE(out, static_cast<uint16_t>(v), 2);
    return out;
}

float NoteHz(int note) {
    // Note 69 is the A at 440 Hz and 12 steps double it: 81 gives 880, and 60 about 261.6.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

}  // namespace Platform::Synth
