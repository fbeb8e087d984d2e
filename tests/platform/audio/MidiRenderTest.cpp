// Note data rendered through the sound font into one loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/MidiFile.h"
#include "platform/audio/MidiRender.h"

namespace Platform {
namespace {

// The happy-path renders need this sound font installed at this exact path; without it their size
// assertions fail first.
const std::string FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int RATE = 22050;

// Beats become seconds at 120 bpm, so the four beats of the song last the 2 seconds the tests ask
// for. Beat 1 falls at 0.5 s and beat 3.5 at 1.75 s.
std::vector<uint8_t> OneNote(float beat, float length) {
    MidiSong song;
    song.bpm = 120;  // half a second a beat
    song.lengthBeats = 4;
    song.tracks = {MidiTrack{0, 0, 100, 64, 60, {{beat, length, 60, 100}}}};
    return WriteMidi(song);
}

// Loudest sample in [from, to), with `to` cut to the buffer's end; an empty range gives 0. The
// indexes count interleaved samples, two to a frame.
int PeakOf(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

TEST(MidiRender, TheLoopHasItsLengthAndWhatRingsPastTheEndSoundsAtItsStart) {
    const std::size_t frames = 2 * RATE;
    const std::size_t head = 2 * (RATE / 20);  // the first 50 ms, interleaved
    const auto early = RenderMidiLoop(OneNote(1, 0.5f), FONT, RATE, 2.0f);
    ASSERT_EQ(early.size(), frames * 2);
    // Half a second is 11025 frames, so sample 22050; the window runs from there to the one-second
    // mark.
    EXPECT_GT(PeakOf(early, 2 * RATE / 2, 2 * RATE), 1000) << "the note plays half a second in";
    EXPECT_LT(PeakOf(early, 0, head), 16) << "nothing but dither over the loop's start";

    // This note ends at beat 4, exactly on the seam, so only its release can be heard in the head.
    const auto late = RenderMidiLoop(OneNote(3.5f, 0.5f), FONT, RATE, 2.0f);
    ASSERT_EQ(late.size(), frames * 2);
    EXPECT_GT(PeakOf(late, 0, head), 100) << "the last note's release carries over the seam";
}

TEST(MidiRender, WhatCannotBeRenderedIsEmptyWithAReason) {
    const std::vector<uint8_t> notMidi{'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'};
    struct Case {
        const char* name;
        std::vector<uint8_t> smf;
        std::string font;
        float seconds;
    };
    const Case cases[] = {
        {"no sound font", OneNote(0, 1), "/nonexistent/font.sf2", 2},
        {"not note data", notMidi, FONT, 2},
        {"no data", {}, FONT, 2},
        {"no length", OneNote(0, 1), FONT, 0},
        {"an impossible length", OneNote(0, 1), FONT, 1e9f},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot pass for this
        // one's reason.
        std::string error;
        EXPECT_TRUE(RenderMidiLoop(c.smf, c.font, RATE, c.seconds, &error).empty()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace Platform
