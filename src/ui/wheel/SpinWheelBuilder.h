// Builds the fortune-wheel screen over the menu: the wheel and its pointer, the spin button, the spins left,
// the coin balance, the back button and the reward screen.
#pragma once

#include <vector>

#include "ui/wheel/FortuneWheel.h"

namespace Platform {
class GameObject;
}

namespace Tallowick {

class Demo;
class FortuneSpinWheelController;

struct SpinWheelScreen {
    FortuneSpinWheelController* controller = nullptr;
    Demo* demo = nullptr;
    FortuneWheel* wheel = nullptr;
    Platform::GameObject* root = nullptr;
};

class SpinWheelBuilder {
public:
    static std::vector<WheelPiece> DefaultPieces();
    // Under parent (a canvas 1080 x 1920 units); starts away to the left, as the menu leaves it.
    static SpinWheelScreen Build(Platform::GameObject& parent, std::vector<WheelPiece> pieces = DefaultPieces());
};

}  // namespace Tallowick
