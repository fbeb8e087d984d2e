/*
 * Reads the sound roles and music settings over the struct's built-in defaults, so a role the
 * content leaves out keeps its default clip.
 */
#include "framework/audio/AudioClips.h"

#include <fmt/format.h>

#include "framework/audio/GameSounds.h"
#include "framework/content/Content.h"

namespace Tallowick {

AudioClips AudioClips::FromContent(const JsonNode& root) {
    AudioClips c;
    const auto clips = root["clips"];
    // A missing field changes nothing, an explicit null empties the clip, and any other value must
    // be a name GameSounds knows.
    const auto read = [&](const char* field, AudioClip& into) {
        auto node = clips.Find(field);
        if (!node) return;
        if (node->IsNull()) {
            into = AudioClip();
            return;
        }
        const std::string name = node->AsString();
        if (!GameSounds::Has(name)) node->Fail(fmt::format("'{}' is not a sound the game makes", name));
        into = AudioClip(name);
    };
    read("screwPick", c.screwPick);
    read("screwPlace", c.screwPlace);
    read("plankComplete", c.plankComplete);
    read("tutorialComplete", c.tutorialComplete);
    read("levelComplete", c.levelComplete);
    read("stageComplete", c.stageComplete);
    read("levelFailed", c.levelFailed);
    read("buttonSound", c.buttonSound);
    read("wheelTick", c.wheelTick);
    if (auto music = root.Find("music")) {
        c.musicVolume = music->Get("volume", c.musicVolume);
        // Both ends are allowed: 0 and 1 pass, 1.2 fails. A missing volume keeps 0.6 and passes.
        if (c.musicVolume < 0 || c.musicVolume > 1) (*music)["volume"].Fail("should be between 0 and 1");
        if (auto fonts = music->Find("soundFonts"))
            for (const JsonNode& f : fonts->Items()) c.soundFonts.push_back(f.AsString());
    }
    return c;
}

}  // namespace Tallowick
