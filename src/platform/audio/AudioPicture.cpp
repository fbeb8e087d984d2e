/*
 * Turns recorded sound into a PNG that shows its loudness above and its frequencies below. ToMono
 * and ReadWavMono both yield float samples scaled to the range -1 to 1, one from samples in memory
 * and one from a 16-bit WAV file. WriteAudioPicture takes such samples with their rate, spreads
 * them over the width of the picture and draws through Put, which drops points outside the
 * surface.
 */
#include "platform/audio/AudioPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace Platform {

namespace {
void Put(SDL_Surface* s, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    // Rows are pitch bytes apart, which can be more than w * 4. RGBA32 fixes the byte order as r,
    // g, b, a on any machine.
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    row[x * 4 + 0] = r;
    row[x * 4 + 1] = g;
    row[x * 4 + 2] = b;
    row[x * 4 + 3] = 255;
}
// Reads a little-endian number: the bytes 0x44 0xAC give 0xAC44, which is 44100. The caller makes
// sure that the bytes lie inside d.
uint32_t Le(const std::vector<uint8_t>& d, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(d[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}
}  // namespace

// Dividing by 65536 averages the two channels and scales in one step: 16384 and 0 give 0.25. An
// odd sample at the end is dropped.
std::vector<float> ToMono(const std::vector<int16_t>& stereo) {
    std::vector<float> m(stereo.size() / 2);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = (static_cast<float>(stereo[2 * i]) + static_cast<float>(stereo[2 * i + 1])) / 65536.0f;
    return m;
}

// Walks the chunks from byte 12, just after the RIFF header, until it meets "data". A file that
// cannot be opened reads as empty and fails the size test.
bool ReadWavMono(const std::string& path, std::vector<float>& mono, int& rate) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 44 || std::string(d.begin(), d.begin() + 4) != "RIFF") return false;
    std::size_t at = 12;
    int channels = 0, bits = 0;
    while (at + 8 <= d.size()) {
        const std::string id(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 4);
        const uint32_t size = Le(d, at + 4, 4);
        if (id == "fmt " && at + 24 <= d.size()) {
            channels = static_cast<int>(Le(d, at + 10, 2));
            rate = static_cast<int>(Le(d, at + 12, 4));
            bits = static_cast<int>(Le(d, at + 22, 2));
        } else if (id == "data") {
            // The format chunk has to come before the data, otherwise bits is still 0 here.
            // Refusing zero channels also keeps the loop's stride and the divisor below from being
            // 0.
            if (bits != 16 || channels < 1) return false;
            // A data size that reaches past the end of the file is cut to what is there.
            const std::size_t end = std::min(d.size(), at + 8 + size);
            mono.clear();
            for (std::size_t p = at + 8; p + 2 * static_cast<std::size_t>(channels) <= end;
                 p += 2 * static_cast<std::size_t>(channels)) {
                float sum = 0;
                // The cast to int16_t brings back the sign: 0xFFFF becomes -1, not 65535.
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<float>(static_cast<int16_t>(Le(d, p + 2 * static_cast<std::size_t>(c), 2)));
                mono.push_back(sum / static_cast<float>(channels) / 32768.0f);
            }
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes moves at on by 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

bool WriteAudioPicture(const std::string& path, const std::vector<float>& mono, int rate, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 18, 20, 28, 255));
    // With height 300 the waveform gets 100 rows and the spectrogram 196, below a gap of 4.
    const int waveH = height / 3;
    const std::size_t n = mono.size();
    // Waveform: the min..max of each column's samples.
    for (int x = 0; x < width && n > 0; ++x) {
        const std::size_t a = n * static_cast<std::size_t>(x) / static_cast<std::size_t>(width);
        // At least one sample per column, so that a picture wider than the sound has no empty
        // columns.
        const std::size_t b = std::max(a + 1, n * static_cast<std::size_t>(x + 1) / static_cast<std::size_t>(width));
        // Starting from 0 makes each bar touch the centre line, even where the samples lie on one
        // side of it.
        float lo = 0, hi = 0;
        for (std::size_t i = a; i < b && i < n; ++i) {
            lo = std::min(lo, mono[i]);
            hi = std::max(hi, mono[i]);
        }
        // A peak of 1 lands on row 0 and silence on the middle: 0.5 in 100 rows gives row 25.
        const int y0 = static_cast<int>((0.5f - hi * 0.5f) * static_cast<float>(waveH));
        const int y1 = static_cast<int>((0.5f - lo * 0.5f) * static_cast<float>(waveH));
        for (int y = y0; y <= y1; ++y) Put(s, x, y, 120, 210, 255);
        Put(s, x, waveH / 2, 60, 70, 90);
    }
    // Spectrogram: a Hann-windowed DFT per column at log-spaced bins.
    const int specTop = waveH + 4;
    const int bins = height - specTop;
    constexpr int WINDOW = 2048;
    std::vector<float> window(WINDOW);
    // The window fades the frame to 0 at both ends, so that its cut edges do not smear energy over
    // other frequencies.
    for (int i = 0; i < WINDOW; ++i)
        window[static_cast<std::size_t>(i)] =
            0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * static_cast<float>(i) / (WINDOW - 1));
    std::vector<float> frame(WINDOW);
    for (int x = 0; x < width && n > 0; ++x) {
        const auto centre = static_cast<long>(n * static_cast<std::size_t>(x) / static_cast<std::size_t>(width));
        for (int i = 0; i < WINDOW; ++i) {
            // The frame is centred on the column's sample, and places before the start or past the
            // end count as silence.
            const long j = centre - WINDOW / 2 + i;
            frame[static_cast<std::size_t>(i)] =
                (j >= 0 && j < static_cast<long>(n) ? mono[static_cast<std::size_t>(j)] : 0.0f) *
                window[static_cast<std::size_t>(i)];
        }
        for (int b = 0; b < bins; ++b) {
            // Equal steps in rows are equal ratios in pitch, from 40 Hz to 16000 Hz; halfway up is
            // 40 * 20 = 800 Hz.
            const float hz = 40.0f * std::pow(16000.0f / 40.0f, static_cast<float>(b) / static_cast<float>(bins - 1));
            const float w = 2 * std::numbers::pi_v<float> * hz / static_cast<float>(rate);
            // Goertzel: one frequency's energy without a full transform.
            const float coeff = 2 * std::cos(w);
            float s1 = 0, s2 = 0;
            // This loop sets the cost: 800 columns of 400 bins take about 655 million steps.
            for (float v : frame) {
                const float s0 = v + coeff * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const float power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
            // The small addend keeps log10 away from 0, so silence gives -120 dB.
            const float db = 10 * std::log10(power + 1e-12f);
            // -40 dB becomes 0, 0 dB becomes 0.5 and 40 dB becomes 1. Blue rises first, then red,
            // then green, so loud spots turn yellow.
            const float t = std::clamp((db + 40) / 80, 0.0f, 1.0f);
            const auto r = static_cast<uint8_t>(255 * std::clamp(t * 1.8f - 0.5f, 0.0f, 1.0f));
            const auto g = static_cast<uint8_t>(255 * std::clamp(t * 1.5f - 0.6f, 0.0f, 1.0f));
            const auto bl = static_cast<uint8_t>(255 * std::clamp(t * 2.5f, 0.0f, 1.0f) * (1 - t * 0.6f));
            // Row 0 is the top of the surface, so the flip puts low frequencies at the bottom.
            Put(s, x, height - 1 - b, r, g, bl);
        }
    }
    // The surface is freed whether or not saving works, so the result is kept first.
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace Platform
