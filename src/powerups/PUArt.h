// The power-up icons and the padlock, drawn once from vector shapes.
#pragma once

#include "leveldata/PUType.h"
#include "platform/render/Sprite.h"

namespace Tallowick {

class PUArt {
public:
    static Platform::Sprite Icon(PUType type);
    static Platform::Sprite Lock();
};

}  // namespace Tallowick
