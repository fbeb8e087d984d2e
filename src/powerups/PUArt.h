// The power-up icons and the padlock, drawn once from vector shapes.
#pragma once

#include "platform/render/Sprite.h"
#include "leveldata/PUType.h"

namespace Tallowick {

class PUArt {
public:
    static Platform::Sprite Icon(PUType type);
    static Platform::Sprite Lock();
};

}  // namespace Tallowick
