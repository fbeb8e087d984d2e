// The level map and the fortune wheel on their own, until the main menu carries them
// (`tallowick --ui-demo=map[:LEVEL]`, `--ui-demo=wheel[:spin|:reward]`).
#pragma once

#include <string>

namespace Platform {
class TextureLibrary;
}

namespace Tallowick {

class MapWheelDemo {
public:
    // highestLevel: 1-based; wheel: "" for the map alone, else "open", "spin" or "reward".
    static void Build(Platform::TextureLibrary& textures, int highestLevel, const std::string& wheel);
};

}  // namespace Tallowick
