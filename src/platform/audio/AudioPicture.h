// A picture of a sound for looking at it: the waveform over a spectrogram (log frequency, 40 Hz to
// 16 kHz), written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

bool WriteAudioPicture(const std::string& path, const std::vector<float>& mono, int rate, int width = 1200,
                       int height = 600);
// Interleaved stereo 16-bit to mono floats.
std::vector<float> ToMono(const std::vector<int16_t>& stereo);
// Reads a 16-bit PCM WAV file (mono or stereo) as mono floats; false when it is not one.
bool ReadWavMono(const std::string& path, std::vector<float>& mono, int& rate);

}  // namespace Platform
