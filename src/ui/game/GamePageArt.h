// The game page's icons, drawn once from vector shapes: coin, clock, replay arrow, star.
#pragma once

#include "platform/render/Sprite.h"

namespace Tallowick {

class GamePageArt {
public:
    static Platform::Sprite Coin();
    static Platform::Sprite Clock();
    static Platform::Sprite ReplayArrow();
    static Platform::Sprite Star();
};

}  // namespace Tallowick
