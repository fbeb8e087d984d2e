// A number of power-ups of one type, as granted by a level or a reward.
#pragma once

#include "leveldata/PUType.h"

namespace Tallowick {

struct PUPrice {
    PUType powerUpType = PUType::DestroyPlank;
    int amount = 0;

    PUType PowerUpType() const { return powerUpType; }
    int Amount() const { return amount; }

    bool operator==(const PUPrice&) const = default;
};

}  // namespace Tallowick
