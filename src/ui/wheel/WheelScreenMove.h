// The wheel screen's slides: its local x moved by the general-purpose tween library with an elastic ease-out.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"

namespace Platform {
class RectTransform;
}

namespace Tallowick {

class WheelScreenMove : public Platform::Component {
public:
    static constexpr float DURATION = 1.0f;
    static constexpr float OVERSHOOT = 0.15f;
    static constexpr float PERIOD = 0.65f;

    Platform::RectTransform* screen = nullptr;

    // Replaces a move still running; onDone runs when the screen arrives.
    void MoveTo(float x, std::function<void()> onDone = {});
    bool IsMoving() const;
    // Elastic ease-out of a fraction of the way; an amplitude below 1 counts as 1.
    static float Elastic(float t, float overshoot = OVERSHOOT, float period = PERIOD);

    void Update(float dt) override;
    WheelScreenMove();
    ~WheelScreenMove() override;

private:
    struct Move;
    std::unique_ptr<Move> move_;
};

}  // namespace Tallowick
