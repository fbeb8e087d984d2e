/*
 * Turns a song into the bytes of a MIDI file: a header, a track holding only the tempo, then one
 * track for each of the song's. Events are gathered with absolute ticks, sorted, and turned into
 * the format's delta times only when Chunk writes them. Every track ends at the same tick, the
 * song's length.
 */
#include "platform/audio/MidiFile.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr int TICKS = 480;

// Seven bits a byte, highest group first, with the top bit set on all but the last: 480 becomes
// 0x83 0x60.
void Vlq(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7f;
    while (v >>= 7) bytes[n++] = static_cast<uint8_t>((v & 0x7f) | 0x80);
    while (n) out.push_back(bytes[--n]);
}

void Be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}

struct Event {
    uint32_t tick;
    int order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> data;
};

// Events must come in tick order, since the unsigned difference to the previous tick would wrap
// otherwise.
void Chunk(std::vector<uint8_t>& out, const std::vector<Event>& events, uint32_t endTick) {
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : events) {
        Vlq(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    // The end mark carries the remaining time, so silence after the last note still counts towards
    // the length.
    Vlq(body, endTick > now ? endTick - now : 0);
    body.insert(body.end(), {0xff, 0x2f, 0x00});
    for (char c : {'M', 'T', 'r', 'k'}) out.push_back(static_cast<uint8_t>(c));
    Be(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

uint32_t Tick(float beat) { return static_cast<uint32_t>(std::lround(std::max(0.0f, beat) * TICKS)); }
uint8_t B7(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }
}  // namespace

std::vector<uint8_t> WriteMidi(const MidiSong& song) {
    std::vector<uint8_t> out;
    for (char c : {'M', 'T', 'h', 'd'}) out.push_back(static_cast<uint8_t>(c));
    Be(out, 6, 4);
    Be(out, 1, 2);
    Be(out, static_cast<uint32_t>(song.tracks.size() + 1), 2);
    Be(out, TICKS, 2);
    const uint32_t end = Tick(song.lengthBeats);
    // Tempo is stored as microseconds per beat: 120 bpm gives 500000, bytes 07 A1 20.
    const auto usPerBeat = static_cast<uint32_t>(60000000.0f / std::max(1.0f, song.bpm));
    Chunk(out, {Event{0, 0, {0xff, 0x51, 0x03, static_cast<uint8_t>(usPerBeat >> 16),
                             static_cast<uint8_t>(usPerBeat >> 8), static_cast<uint8_t>(usPerBeat)}}},
          end);
    for (const MidiTrack& t : song.tracks) {
        const auto ch = static_cast<uint8_t>(t.channel & 0x0f);
        std::vector<Event> ev;
        ev.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), B7(t.program)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, B7(t.volume)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, B7(t.pan)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 91, B7(t.reverb)}});
        for (const MidiNote& n : t.notes) {
            const uint32_t on = Tick(n.beat);
            // Notes are cut at the song's end: in 16 beats, one at 15.5 lasting 1 runs from tick
            // 7440 to 7680, not 7920.
            const uint32_t off = std::min(end, Tick(n.beat + n.length));
            if (on >= end || off <= on) continue;
            ev.push_back({on, 2, {static_cast<uint8_t>(0x90 | ch), B7(n.note), B7(n.velocity)}});
            ev.push_back({off, 1, {static_cast<uint8_t>(0x80 | ch), B7(n.note), 0}});
        }
        // With offs first, a note repeated without a gap is not silenced by the end of the one
        // before. The stable sort keeps the setup events in the order they were added.
        std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        Chunk(out, ev, end);
    }
    return out;
}

}  // namespace Platform
