// One stage indicator in the game page's row: a dot that takes the active colour once its stage is reached.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class Image;
}

namespace Tallowick {

class StageBehavior : public Platform::Component {
public:
    Platform::Image* centerImage = nullptr;
    Platform::Color defaultColor = Platform::Color::White();
    Platform::Color activeColor = Platform::Color::White();

    void SetDefaultColor();
    void SetActiveColor();
};

}  // namespace Tallowick
