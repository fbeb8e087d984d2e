// The game's own sounds, made in code: every clip the game plays by name, and the looping tune as note
// data (with a rendering of the same notes for machines without a sound font).
#pragma once

#include <span>
#include <string_view>

#include "platform/audio/MidiFile.h"
#include "platform/audio/Synth.h"

namespace Tallowick::GameSounds {

// Names of every clip that Make knows, in a fixed order.
std::span<const std::string_view> Names();
bool Has(std::string_view name);
// The clip's samples; empty for an unknown name.
Platform::Synth::Buffer Make(std::string_view name);

Platform::MidiSong Tune();
// The tune rendered by the synthesiser, one seamless loop long (the reverb tail is folded onto the start).
Platform::Synth::Buffer RenderTune(const Platform::MidiSong& song);

}  // namespace Tallowick::GameSounds
