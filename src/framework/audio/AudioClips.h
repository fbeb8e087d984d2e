// The game's sound set by role. Seam: the audio issue loads the real set from content; until then the
// clips only carry their names.
#pragma once

#include "framework/audio/AudioClip.h"

namespace Tallowick {

struct AudioClips {
    AudioClip screwPick{"screwPick"};
    AudioClip screwPlace{"screwPlace"};
    AudioClip plankComplete{"plankComplete"};
    AudioClip levelComplete{"levelComplete"};
    AudioClip levelFailed{"levelFailed"};
    AudioClip buttonSound{"buttonSound"};
    AudioClip tutorialComplete{"tutorialComplete"};
};

}  // namespace Tallowick
