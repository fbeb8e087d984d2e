/*
 * Builds the game's clips as sample buffers and its background tune as notes, all from tones,
 * noise and effects. Each clip function starts with a silent buffer, mixes layers in at offsets
 * given in seconds, and passes the result to Finish for reverb, fade and level. RECIPES ties clip
 * names to those functions, and Names, Has and Make all draw on it. Tune lays its notes out in
 * beats; RenderTune turns such a song into samples, choosing a voice by program number and
 * wrapping the ringing end back onto the start.
 */
#include "framework/audio/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tallowick::GameSounds {

using namespace Platform::Synth;
using Platform::MidiNote;
using Platform::MidiSong;
using Platform::MidiTrack;

namespace {
Tone T(float freq, float freqEnd, float amp, float attack, float decay, float release = 0.02f,
       Wave wave = Wave::Sine) {
    Tone t;
    t.freq = freq;
    t.freqEnd = freqEnd;
    t.amp = amp;
    t.attack = attack;
    t.decay = decay;
    t.release = release;
    t.wave = wave;
    return t;
}

Noise N(float amp, float attack, float decay, float lowpass, float lowpassEnd = 0, float highpass = 0) {
    return Noise{amp, attack, decay, lowpass, lowpassEnd, highpass};
}

// A struck bar or small bell: slightly stretched partials that fade faster the higher they are.
Tone Bell(float hz, float amp, float decay) {
    Tone t;
    t.freq = hz;
    t.amp = amp;
    t.attack = 0.002f;
    t.decay = decay;
    t.release = 0.03f;
    t.partials = {{1, 1, 1}, {2.01f, 0.32f, 1.6f}, {3.02f, 0.14f, 2.4f}, {4.17f, 0.06f, 3.5f}};
    return t;
}

// Softer than Bell: its partials sit on exact multiples of the pitch (1, 2, 3) instead of
// stretched ones, over a triangle wave, so it sounds like a string and not like metal.
Tone Pluck(float hz, float amp, float decay) {
    Tone t;
    t.freq = hz;
    t.amp = amp;
    t.attack = 0.003f;
    t.decay = decay;
    t.wave = Wave::Triangle;
    t.partials = {{1, 1, 1}, {2, 0.25f, 2}, {3, 0.08f, 3}};
    return t;
}

// Short clicks, like a ratchet turning; `rising` shortens the gaps as it goes.
void Ratchet(Buffer& b, float start, int clicks, float span, float amp, bool rising, uint32_t seed) {
    for (int i = 0; i < clicks; ++i) {
        // k runs from 0 at the first click to 1 at the last. The max keeps a single click from
        // dividing by zero; it then lands at start with k = 0.
        const float k = static_cast<float>(i) / static_cast<float>(std::max(1, clicks - 1));
        // The square root crowds clicks towards the end, the square towards the beginning. Five
        // rising clicks over 0.09 s fall at about 0, 0.045, 0.064, 0.078 and 0.09 s.
        const float at = start + span * (rising ? std::sqrt(k) : k * k);
        // Clicks weaken along the way, the last one having 65% of the first one's level.
        Noise n = N(amp * (1 - 0.35f * k), 0.0005f, 0.004f, 9000, 0, 1800);
        // A separate seed for each click keeps the bursts from being copies of one another: five
        // clicks from seed 11 use 11 to 15.
        AddNoise(b, at, 0.012f, n, seed + static_cast<uint32_t>(i));
        Tone tick = T(2600 + 500 * k, 0, amp * 0.18f, 0.0005f, 0.006f, 0.004f);
        AddTone(b, at, 0.012f, tick);
    }
}

// The order matters: the fade comes after the reverb so that it closes the reverberated sound, and
// normalising comes last so that neither step can shift the final peak.
Buffer Finish(Buffer b, float reverbMix, float room, float tail, float peak = 0.8f) {
    if (reverbMix > 0) Reverb(b, reverbMix, room, tail);
    // Capped at 30% of the length so that a tiny clip keeps its body: WheelTick's 0.05 s fades
    // over 0.015 s, while anything longer than about 0.17 s gets the full 0.05 s.
    FadeOut(b, std::min(0.05f, b.Seconds() * 0.3f));
    Normalize(b, peak);
    return b;
}

// Everything here moves upwards: the clicks speed up, the bell glides a fifth from 880 to 1320 Hz
// and the body rises from 300 to 430 Hz. ScrewIn is its counterpart, with slowing clicks and a
// falling thunk.
Buffer ScrewOut() {
    Buffer b = Silence(0.3f);
    Ratchet(b, 0, 5, 0.09f, 0.5f, true, 11);
    Tone zing = Bell(880, 0.3f, 0.08f);
    zing.freqEnd = 1320;
    AddTone(b, 0.02f, 0.22f, zing);
    Tone body = T(300, 430, 0.3f, 0.003f, 0.04f);
    AddTone(b, 0, 0.12f, body);
    return Finish(b, 0.16f, 0.3f, 0.2f);
}

Buffer ScrewIn() {
    Buffer b = Silence(0.32f);
    Ratchet(b, 0, 5, 0.11f, 0.45f, false, 23);
    // The thunk, its noise burst and the ting all start at 0.13 s, just after the last ratchet
    // click at 0.11 s. If the ratchet's span changes, move these three together.
    Tone thunk = T(190, 115, 0.65f, 0.002f, 0.05f);
    thunk.partials = {{1, 1, 1}, {2.1f, 0.25f, 2}};
    AddTone(b, 0.13f, 0.16f, thunk);
    AddNoise(b, 0.13f, 0.04f, N(0.35f, 0.0005f, 0.012f, 1500), 5);
    Tone ting = Bell(1480, 0.12f, 0.05f);
    AddTone(b, 0.13f, 0.15f, ting);
    return Finish(b, 0.14f, 0.3f, 0.2f);
}

Buffer PlankPop() {
    Buffer b = Silence(0.5f);
    Tone pop = Pluck(420, 0.5f, 0.05f);
    pop.freqEnd = 250;
    AddTone(b, 0, 0.14f, pop);
    AddNoise(b, 0, 0.2f, N(0.14f, 0.03f, 0.08f, 1200, 5000, 300), 9);
    // E6, G sharp 6 and B6, an E major chord, struck 0.05 s apart. The last starts at 0.15 s and
    // lasts 0.3 s, so it ends inside the 0.5 s buffer.
    const float notes[3] = {1318.5f, 1661.2f, 1975.5f};
    for (int i = 0; i < 3; ++i) AddTone(b, 0.05f + 0.05f * static_cast<float>(i), 0.3f, Bell(notes[i], 0.2f, 0.16f));
    return Finish(b, 0.3f, 0.5f, 0.35f);
}

Buffer Button() {
    Buffer b = Silence(0.12f);
    Tone bloop = T(720, 470, 0.6f, 0.002f, 0.03f);
    bloop.partials = {{1, 1, 1}, {2, 0.15f, 2}};
    AddTone(b, 0, 0.1f, bloop);
    AddNoise(b, 0, 0.006f, N(0.12f, 0.0003f, 0.002f, 9000, 0, 3000), 3);
    return Finish(b, 0.1f, 0.2f, 0.12f, 0.7f);
}

Buffer CoinCollect() {
    Buffer b = Silence(0.45f);
    AddTone(b, 0, 0.08f, Bell(987.8f, 0.45f, 0.06f));
    AddTone(b, 0.07f, 0.38f, Bell(1318.5f, 0.5f, 0.16f));
    // Applied before Finish, so the echoes also pass through the reverb and the closing fade and
    // count towards the peak.
    Echo(b, 0.09f, 0.25f, 0.2f, 0.25f);
    return Finish(b, 0.12f, 0.3f, 0.2f);
}

Buffer CoinAppear() {
    Buffer b = Silence(0.3f);
    AddTone(b, 0, 0.25f, Bell(1567.98f, 0.35f, 0.08f));
    AddTone(b, 0.04f, 0.25f, Bell(2093.0f, 0.2f, 0.07f));
    return Finish(b, 0.2f, 0.3f, 0.2f, 0.6f);
}

Buffer PowerUp() {
    Buffer b = Silence(0.7f);
    // MIDI notes of a C major arpeggio from C5 to E6. The fifth note is held longer and gets the
    // vibrato; it starts at 0.22 s and ends at 0.67 s, within the 0.7 s buffer.
    const int notes[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        Tone t = Pluck(NoteHz(notes[i]), 0.35f, i == 4 ? 0.25f : 0.09f);
        if (i == 4) {
            t.vibratoHz = 6;
            t.vibratoDepth = 0.006f;
        }
        AddTone(b, 0.055f * static_cast<float>(i), i == 4 ? 0.45f : 0.15f, t);
    }
    AddNoise(b, 0, 0.45f, N(0.06f, 0.2f, 0.2f, 3000, 12000, 2500), 17);
    return Finish(b, 0.35f, 0.6f, 0.45f);
}

Buffer Win() {
    Buffer b = Silence(1.6f);
    const int arp[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddTone(b, 0.11f * static_cast<float>(i), i == 3 ? 1.2f : 0.45f,
                Bell(NoteHz(arp[i]), 0.4f, i == 3 ? 0.45f : 0.22f));
    // A C major chord enters at 0.33 s, together with the held last note of the arpeggio, so both
    // bloom at once. They end at 1.53 s, which the 1.6 s buffer has to cover.
    for (int n : {60, 64, 67}) {
        Tone pad = T(NoteHz(n), 0, 0.12f, 0.08f, 0.7f, 0.2f, Wave::Triangle);
        AddTone(b, 0.33f, 1.2f, pad);
    }
    const int sparkle[4] = {91, 96, 100, 103};
    for (int i = 0; i < 4; ++i)
        AddTone(b, 0.5f + 0.07f * static_cast<float>(i), 0.4f, Bell(NoteHz(sparkle[i]), 0.1f, 0.12f));
    return Finish(b, 0.32f, 0.75f, 0.7f);
}

Buffer StageChime() {
    Buffer b = Silence(0.7f);
    AddTone(b, 0, 0.4f, Bell(NoteHz(79), 0.4f, 0.2f));
    AddTone(b, 0.12f, 0.55f, Bell(NoteHz(84), 0.45f, 0.3f));
    return Finish(b, 0.3f, 0.6f, 0.5f);
}

Buffer Fail() {
    Buffer b = Silence(1.4f);
    // A falling C minor chord: G, E flat, C. The last note also sags a semitone, from 60 to 59,
    // which gives the clip its drooping end.
    const int notes[3] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) {
        Tone t = T(NoteHz(notes[i]), 0, 0.4f, 0.02f, i == 2 ? 0.6f : 0.25f, 0.1f, Wave::Triangle);
        t.partials = {{1, 1, 1}, {2, 0.2f, 1.5f}};
        t.vibratoHz = 5;
        t.vibratoDepth = 0.005f;
        if (i == 2) t.freqEnd = NoteHz(59);
        AddTone(b, 0.22f * static_cast<float>(i), i == 2 ? 0.9f : 0.3f, t);
    }
    Lowpass(b, 2500);
    return Finish(b, 0.3f, 0.6f, 0.6f, 0.7f);
}

Buffer Sparkle() {
    Buffer b = Silence(0.8f);
    const int notes[5] = {84, 86, 88, 91, 93};
    for (int i = 0; i < 5; ++i)
        AddTone(b, 0.05f * static_cast<float>(i), 0.4f, Bell(NoteHz(notes[i]), 0.28f, 0.15f));
    AddNoise(b, 0, 0.5f, N(0.05f, 0.05f, 0.2f, 6000, 12000, 4000), 31);
    return Finish(b, 0.35f, 0.6f, 0.5f);
}

Buffer WheelTick() {
    Buffer b = Silence(0.05f);
    AddNoise(b, 0, 0.03f, N(0.5f, 0.0003f, 0.006f, 4000, 0, 800), 41);
    AddTone(b, 0, 0.04f, T(1200, 900, 0.3f, 0.0005f, 0.01f, 0.005f));
    // A zero mix makes Finish skip the reverb, which keeps the tick short and dry.
    return Finish(b, 0, 0, 0, 0.6f);
}

Buffer LifeReceived() {
    Buffer b = Silence(0.6f);
    Tone rise = T(400, 800, 0.4f, 0.003f, 0.08f);
    AddTone(b, 0, 0.13f, rise);
    AddTone(b, 0.1f, 0.45f, Bell(NoteHz(93), 0.4f, 0.2f));
    return Finish(b, 0.25f, 0.5f, 0.4f);
}

struct Recipe {
    std::string_view name;
    Buffer (*make)();
};
// To add a clip, add a row and raise the count. Too many rows for the count will not compile, but
// too few leave an entry with an empty name and a null function, which Make would call if asked
// for an empty name.
constexpr std::array<Recipe, 13> RECIPES{{
    {"screwPick", ScrewOut},      {"screwPlace", ScrewIn},         {"plankComplete", PlankPop},
    {"tutorialComplete", Sparkle}, {"levelComplete", Win},          {"stageComplete", StageChime},
    {"levelFailed", Fail},         {"buttonSound", Button},         {"coinCollect", CoinCollect},
    {"coinAppear", CoinAppear},    {"powerUp", PowerUp},            {"wheelTick", WheelTick},
    {"lifeReceived", LifeReceived},
}};
// Copied out of RECIPES at compile time so the two cannot drift apart. It has static storage, so
// the span that Names returns stays valid for the whole run.
constexpr auto NAMES = [] {
    std::array<std::string_view, RECIPES.size()> n{};
    for (std::size_t i = 0; i < RECIPES.size(); ++i) n[i] = RECIPES[i].name;
    return n;
}();
}  // namespace

std::span<const std::string_view> Names() { return NAMES; }

bool Has(std::string_view name) {
    return std::any_of(RECIPES.begin(), RECIPES.end(), [&](const Recipe& r) { return r.name == name; });
}

// Matches the name exactly and synthesises the clip afresh on every call, so a caller that plays a
// clip often should keep the buffer.
Buffer Make(std::string_view name) {
    for (const Recipe& r : RECIPES)
        if (r.name == name) return r.make();
    return {};
}

MidiSong Tune() {
    MidiSong song;
    song.bpm = 84;
    // Eight bars of four beats. This must agree with the bar loop below and with the lead's last
    // note, which starts on beat 31 and lasts one beat.
    song.lengthBeats = 32;
    // I vi IV V I vi ii V, one chord a bar.
    struct Chord {
        int root;  // bass note
        std::array<int, 3> triad;
    };
    // Triads are inverted so that all their notes stay between 55 and 67. The pad then moves by
    // small steps while the bass carries the root: F major, for example, is 57, 60, 65 over a bass
    // of 41.
    const std::array<Chord, 8> bars{{{48, {60, 64, 67}},
                                     {45, {57, 60, 64}},
                                     {41, {57, 60, 65}},
                                     {43, {55, 59, 62}},
                                     {48, {60, 64, 67}},
                                     {45, {57, 60, 64}},
                                     {50, {57, 62, 65}},
                                     {43, {55, 59, 62}}}};
    // The second number is the program that RenderTune switches on: 89, 33 and 24 have voices of
    // their own, and the lead's 11 takes the default bell.
    MidiTrack pad{0, 89, 62, 64, 70, {}};
    MidiTrack bass{1, 33, 88, 64, 20, {}};
    MidiTrack arp{2, 24, 58, 40, 50, {}};
    MidiTrack lead{3, 11, 92, 80, 80, {}};
    for (int bar = 0; bar < 8; ++bar) {
        const float at = static_cast<float>(bar) * 4;
        const Chord& c = bars[static_cast<std::size_t>(bar)];
        for (int n : c.triad) pad.notes.push_back({at, 4, n, 46});
        // Root for two beats, the fifth for one and a half, then the octave for a half, filling
        // the bar. For root 48 that is 48, 55, 60.
        bass.notes.push_back({at, 2, c.root, 72});
        bass.notes.push_back({at + 2, 1.5f, c.root + 7, 62});
        bass.notes.push_back({at + 3.5f, 0.5f, c.root + 12, 56});
        // Eight half-beat steps that climb and fall through the chord; the C bar gives 60, 64, 67,
        // 76, 67, 64, 72, 64. Even steps, which fall on the beat, are played louder.
        const std::array<int, 8> pattern{c.triad[0], c.triad[1], c.triad[2], c.triad[1] + 12,
                                         c.triad[2], c.triad[1], c.triad[0] + 12, c.triad[1]};
        for (int i = 0; i < 8; ++i)
            arp.notes.push_back({at + 0.5f * static_cast<float>(i), 0.5f, pattern[static_cast<std::size_t>(i)],
                                 i % 2 ? 38 : 48});
    }
    // Beats count from the start of the tune, not of the bar. Each note begins where the one
    // before it ends, so the melody is a single line without gaps.
    lead.notes = {{0, 1, 76, 70},     {1, 1, 79, 66},   {2, 0.5f, 81, 72}, {2.5f, 0.5f, 79, 62},
                  {3, 1, 76, 64},     {4, 1.5f, 72, 68}, {5.5f, 0.5f, 74, 60}, {6, 1, 76, 66},
                  {7, 1, 72, 60},     {8, 1, 69, 64},   {9, 1, 72, 66},    {10, 1, 74, 68},
                  {11, 1, 76, 70},    {12, 2, 74, 66},  {14, 1, 71, 60},   {15, 1, 74, 62},
                  {16, 1, 79, 72},    {17, 0.5f, 81, 70}, {17.5f, 0.5f, 79, 62}, {18, 1, 76, 66},
                  {19, 1, 79, 68},    {20, 1.5f, 84, 74}, {21.5f, 0.5f, 81, 64}, {22, 2, 76, 66},
                  {24, 1, 77, 66},    {25, 1, 76, 64},  {26, 1, 74, 62},   {27, 1, 72, 60},
                  {28, 2, 74, 64},    {30, 1, 71, 58},  {31, 1, 67, 56}};
    song.tracks = {pad, bass, arp, lead};
    return song;
}

Buffer RenderTune(const MidiSong& song) {
    // Seconds per beat, so the tempo must not be zero. At 84 bpm a beat is about 0.714 s and the
    // 32-beat loop about 22.9 s.
    const float beat = 60.0f / song.bpm;
    const float loop = song.lengthBeats * beat;
    Buffer b = Silence(loop);
    for (const MidiTrack& t : song.tracks) {
        for (const MidiNote& n : t.notes) {
            const float at = n.beat * beat;
            const float len = n.length * beat;
            const float vel = static_cast<float>(n.velocity) / 127.0f;
            const float hz = NoteHz(n.note);
            switch (t.program) {
                case 89: {  // a soft, slightly detuned pad
                    Tone p = T(hz, 0, 0.07f * vel, 0.35f, 0, 0.3f, Wave::Triangle);
                    // The second partial, 0.4% sharp, beats slowly against the first: about once a
                    // second at middle C.
                    p.partials = {{1, 1, 1}, {1.004f, 0.7f, 1}, {2, 0.12f, 1}};
                    // Held 0.2 s past its written end so that one chord overlaps the next.
                    AddTone(b, at, len + 0.2f, p);
                    break;
                }
                case 33: {
                    Tone bs = T(hz, 0, 0.35f * vel, 0.01f, 0.5f, 0.05f);
                    bs.partials = {{1, 1, 1}, {2, 0.3f, 2}, {3, 0.08f, 3}};
                    AddTone(b, at, len, bs);
                    break;
                }
                case 24: AddTone(b, at, len + 0.3f, Pluck(hz, 0.09f * vel, 0.22f)); break;
                default: AddTone(b, at, len + 0.5f, Bell(hz, 0.2f * vel, 0.45f)); break;
            }
        }
    }
    // There is no closing fade as in Finish, because it would leave a dip at the loop point.
    Reverb(b, 0.3f, 0.7f, 1.5f);
    // Fold everything that rings past the loop's end back onto its start, so the loop joins without a seam.
    const auto n = static_cast<std::size_t>(loop * RATE);
    // Only the first loop's length past the end is kept: a ring longer than that would land beyond
    // n and be cut off by the resize.
    for (std::size_t i = n; i < b.samples.size(); ++i) b.samples[i - n] += b.samples[i];
    b.samples.resize(n);
    // Done after the fold, since adding the tail can raise the peak at the start.
    Normalize(b, 0.7f);
    return b;
}

}  // namespace Tallowick::GameSounds
