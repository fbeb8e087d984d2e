#include "platform/audio/MidiRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {
// Long enough for the reverb and the longest release to die away.
constexpr float TAIL_SECONDS = 3.0f;
constexpr int BLOCK = 512;

struct Settings {
    fluid_settings_t* p = new_fluid_settings();
    ~Settings() { delete_fluid_settings(p); }
};
struct SynthHandle {
    fluid_synth_t* p;
    ~SynthHandle() { delete_fluid_synth(p); }
};
struct PlayerHandle {
    fluid_player_t* p;
    ~PlayerHandle() { delete_fluid_player(p); }
};

void Fail(std::string* error, const char* what) {
    if (error) *error = what;
}
}  // namespace

std::vector<int16_t> RenderMidiLoop(const std::vector<uint8_t>& smf, const std::string& soundFont, int rate,
                                    float loopSeconds, std::string* error) {
    if (smf.empty() || soundFont.empty() || rate <= 0 || !(loopSeconds > 0) || loopSeconds > 600) {
        Fail(error, "nothing to render");
        return {};
    }
    // The player skips a file it cannot read and would render silence.
    if (smf.size() < 14 || std::memcmp(smf.data(), "MThd", 4) != 0) {
        Fail(error, "the note data is not a MIDI file");
        return {};
    }
    Settings settings;
    if (!settings.p) {
        Fail(error, "the synthesiser could not start");
        return {};
    }
    fluid_settings_setnum(settings.p, "synth.sample-rate", rate);
    // Only the instruments the notes use are read from the font.
    fluid_settings_setint(settings.p, "synth.dynamic-sample-loading", 1);
    // The level the mixer's own note player gives at full volume, so the tune is as loud as it was.
    fluid_settings_setnum(settings.p, "synth.gain", 1.2);
    // The game's tunes sound a few dozen voices at most; the default room for 256 is memory for nothing.
    fluid_settings_setint(settings.p, "synth.polyphony", 64);
    SynthHandle synth{new_fluid_synth(settings.p)};
    if (!synth.p) {
        Fail(error, "the synthesiser could not start");
        return {};
    }
    if (fluid_synth_sfload(synth.p, soundFont.c_str(), 1) == FLUID_FAILED) {
        Fail(error, "the sound font could not be read");
        return {};
    }
    PlayerHandle player{new_fluid_player(synth.p)};
    if (!player.p || fluid_player_add_mem(player.p, smf.data(), smf.size()) != FLUID_OK ||
        fluid_player_play(player.p) != FLUID_OK) {
        Fail(error, "the note data could not be read");
        return {};
    }
    const auto loopFrames = static_cast<std::size_t>(std::lround(loopSeconds * static_cast<float>(rate)));
    const auto allFrames = loopFrames + static_cast<std::size_t>(TAIL_SECONDS * static_cast<float>(rate));
    std::vector<int16_t> out(loopFrames * 2);
    std::vector<int16_t> block(BLOCK * 2);
    for (std::size_t at = 0; at < allFrames; at += BLOCK) {
        const int n = static_cast<int>(std::min<std::size_t>(BLOCK, allFrames - at));
        if (fluid_synth_write_s16(synth.p, n, block.data(), 0, 2, block.data(), 1, 2) != FLUID_OK) {
            Fail(error, "the synthesiser stopped");
            return {};
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) * 2; ++i) {
            const std::size_t to = ((at + i / 2) % loopFrames) * 2 + i % 2;
            out[to] = static_cast<int16_t>(std::clamp(out[to] + block[i], -32768, 32767));
        }
    }
    return out;
}

}  // namespace Platform
