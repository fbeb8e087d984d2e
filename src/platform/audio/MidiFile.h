// Note data written as a standard MIDI file (format 1), for the mixer's MIDI player.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

struct MidiNote {
    float beat = 0;    // start, in beats
    float length = 1;  // beats
    int note = 60;
    int velocity = 80;
};

struct MidiTrack {
    int channel = 0;
    int program = 0;  // General MIDI instrument
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    std::vector<MidiNote> notes;
};

struct MidiSong {
    float bpm = 90;
    float lengthBeats = 16;  // the end of the track, where a loop starts again
    std::vector<MidiTrack> tracks;
};

std::vector<uint8_t> WriteMidi(const MidiSong& song);

}  // namespace Platform
