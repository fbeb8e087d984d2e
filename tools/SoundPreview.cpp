// Writes every sound the game makes, and its tune, as WAV files with a waveform-and-spectrum PNG beside
// each, for listening and looking. With --picture it draws the PNG of any 16-bit WAV file.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "framework/audio/AudioController.h"
#include "framework/audio/GameSounds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioPicture.h"
#include "platform/audio/MidiFile.h"
#include "platform/audio/MusicTrack.h"
#include "platform/audio/Synth.h"

namespace {
// Binary mode keeps the bytes as they are on platforms that would otherwise translate line ends.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

int main(int argc, char** argv) {
    using namespace Platform;
    // This mode is handled first and returns, so it needs neither an output directory nor an audio
    // device.
    if (argc == 4 && std::string(argv[1]) == "--picture") {
        std::vector<float> mono;
        int rate = 0;
        if (!ReadWavMono(argv[2], mono, rate)) {
            std::fprintf(stderr, "tallowick-sounds: %s is not a 16-bit PCM WAV file\n", argv[2]);
            return 1;
        }
        return WriteAudioPicture(argv[3], mono, rate, 2000, 600) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallowick-sounds OUT_DIR | --picture IN.wav OUT.png\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Creates missing parent directories too and accepts a directory that already exists.
    std::filesystem::create_directories(out);
    for (std::string_view name : Tallowick::GameSounds::Names()) {
        const auto pcm = Tallowick::GameSounds::Make(name);
        const std::string base = (out / std::string(name)).string();
        WriteBytes(base + ".wav", Synth::ToWav(pcm));
        WriteAudioPicture(base + ".png", pcm.samples, Synth::RATE);
        // The name is copied into a string because a string_view need not end in a zero byte,
        // which printf's %s requires.
        std::printf("%-18s %.2f s  peak %.2f\n", std::string(name).c_str(), pcm.Seconds(), Synth::Peak(pcm));
    }
    // This one song feeds the MIDI file, the synthesised version and the mixer playback below, so
    // the results can be compared note for note.
    const auto song = Tallowick::GameSounds::Tune();
    WriteBytes((out / "tune.mid").string(), WriteMidi(song));
    const auto synthesised = Tallowick::GameSounds::RenderTune(song);
    WriteBytes((out / "tune-synth.wav").string(), Synth::ToWav(synthesised));
    WriteAudioPicture((out / "tune-synth.png").string(), synthesised.samples, Synth::RATE, 2000, 600);

    // The note data as the mixer plays it, twice round the loop, captured from a fast file-backed device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // SDL reads these variables when audio starts, so they must be set before Open. The disk
    // driver would write the sound to a file; /dev/null discards it, and the samples are taken
    // from the capture instead. The short delay lets playback run faster than real time.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    if (!AudioDevice::Open() || !AudioDevice::SetSoundFonts({"/usr/share/sounds/sf2/TimGM6mb.sf2"})) {
        // This still counts as success, because the sounds and the synthesised tune are already
        // written by now.
        std::fprintf(stderr, "tallowick-sounds: no mixer or sound font; the MIDI rendering is skipped\n");
        return 0;
    }
    // Beats to seconds: 32 beats at 120 per minute make 16 seconds.
    const float loop = song.lengthBeats * 60 / song.bpm;
    auto track = MusicTrack::FromMidi(WriteMidi(song), loop);
    if (!track) return 1;
    // Capture starts before Play so that the first notes are in it. The extra second shows what
    // follows the second round: a loop of 16 seconds gives 33 seconds.
    AudioDevice::StartCapture(2 * loop + 1);
    track->Play();
    const auto want = static_cast<std::size_t>((2 * loop + 1) * static_cast<float>(AudioDevice::SampleRate()));
    while (AudioDevice::CapturedFrames() < want) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Playback stops before the samples are taken, and the track is released before the device
    // closes, so that it does not outlive the mixer it plays on.
    track->Stop();
    const auto captured = AudioDevice::TakeCaptured();
    track.reset();
    AudioDevice::Close();
    AudioDevice::WriteWav((out / "tune-midi.wav").string(), captured);
    WriteAudioPicture((out / "tune-midi.png").string(), ToMono(captured), AudioDevice::SampleRate(), 2000, 600);
    std::printf("tune: %.1f s loop, written twice round as tune-midi.wav\n", loop);
    return 0;
}
