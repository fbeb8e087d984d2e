// The result of a spin: the amount of the latest spin, read back from the settings store, until collected.
#pragma once

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Tallowick {

class SpinWheelRewardScreen : public Platform::Component {
public:
    static constexpr const char* KEY = "SWR";
    Platform::Text* RewardCoinsAmount = nullptr;
    void CollectBtn();
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace Tallowick
