// The game's sound set by role (content/audio.json), with the music's settings.
#pragma once

#include <string>
#include <vector>

#include "framework/audio/AudioClip.h"

namespace Tallowick {

class JsonNode;

struct AudioClips {
    AudioClip screwPick{"screwPick"};
    AudioClip screwPlace{"screwPlace"};
    AudioClip plankComplete{"plankComplete"};
    AudioClip tutorialComplete{"tutorialComplete"};
    AudioClip levelComplete{"levelComplete"};
    AudioClip stageComplete{"stageComplete"};
    AudioClip levelFailed{"levelFailed"};
    AudioClip buttonSound{"buttonSound"};
    AudioClip wheelTick{"wheelTick"};  // a piece of the fortune wheel passes its pointer

    // The music source's own level under the music volume.
    float musicVolume = 0.6f;
    // Sound fonts for the tune's note data, first found wins; with none the tune is synthesised.
    std::vector<std::string> soundFonts;

    // Throws ContentError naming the field when a clip is not one the game makes.
    static AudioClips FromContent(const JsonNode& root);
};

}  // namespace Tallowick
