// Note data played once through a sound font into a seamless stereo loop, so that no synthesiser (and no
// sound font in memory) stays behind while the game runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Interleaved stereo 16-bit at `rate`, loopSeconds long: what rings on past the loop's end is folded back
// onto its start, as a synthesiser looping the notes would play it. Empty, with `error` set, when the
// sound font or the note data cannot be read.
std::vector<int16_t> RenderMidiLoop(const std::vector<uint8_t>& smf, const std::string& soundFont, int rate,
                                    float loopSeconds, std::string* error = nullptr);

}  // namespace Platform
