/*
 * MoveTo stores one tween with its callback, and Update advances it and writes x alone, leaving y
 * as it was. The stored move is also the IsMoving flag.
 */
#include "ui/wheel/WheelScreenMove.h"

#include <cstdint>
// tweeny needs <cstdint> before it.
#include <tweeny/tweeny.h>

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Tallowick {

struct WheelScreenMove::Move {
    tweeny::tween<float> tween;
    std::function<void()> onDone;
};

WheelScreenMove::WheelScreenMove() = default;
// Defaulted here, where Move is complete, because unique_ptr needs the whole type to delete it.
WheelScreenMove::~WheelScreenMove() = default;

float WheelScreenMove::Elastic(float t, float overshoot, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float TWO_PI = 6.2831853f;
    const float amplitude = overshoot < 1 ? 1.0f : overshoot;
    // The shift makes the curve start at exactly 0. With the defaults s is 0.65 / 4 = 0.1625, and
    // at t = 0.325 the result is about 1.105, past the target before it settles.
    const float s = overshoot < 1 ? period / 4 : period / TWO_PI * std::asin(1 / amplitude);
    return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * TWO_PI / period) + 1;
}

void WheelScreenMove::MoveTo(float x, std::function<void()> onDone) {
    if (!screen) return;
    const float from = screen->anchoredPosition().x;
    auto ease = [](float p, float a, float b) { return a + (b - a) * Elastic(p); };
    move_ = std::make_unique<Move>(Move{tweeny::from(from).to(x).during(static_cast<uint16_t>(DURATION * 1000)).via(ease),
                                        std::move(onDone)});
}

bool WheelScreenMove::IsMoving() const { return move_ != nullptr; }

void WheelScreenMove::Update(float dt) {
    if (!move_ || !screen) return;
    // step(float) advances by a fraction of the whole move.
    const float value = move_->tween.step(dt / DURATION);
    const Platform::Vector2 p = screen->anchoredPosition();
    screen->SetAnchoredPosition({value, p.y});
    if (move_->tween.progress() >= 1.0f) {
        // Taken out and cleared first, so onDone can start another move without losing it.
        auto done = std::move(move_->onDone);
        move_.reset();
        if (done) done();
    }
}

}  // namespace Tallowick
