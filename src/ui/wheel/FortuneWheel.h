// The wheel of fortune: pieces with weights, a spin that picks one by weight and turns the wheel until that
// piece stands under the pointer, and one call of the spin-end handler per spin.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class RectTransform;
}

namespace Tallowick {

struct WheelPiece {
    int Index = 0;
    std::string Label;
    int Amount = 0;
    float Chance = 0;  // weight in percent
};

class FortuneWheel : public Platform::Component {
public:
    std::vector<WheelPiece> pieces;
    float spinDuration = 4.0f;
    int fullTurns = 5;
    Platform::RectTransform* wheel = nullptr;  // turns; piece 0 is drawn centred at the top at angle 0
    std::function<void(const WheelPiece&)> onSpinEnd;
    std::function<void()> onTick;  // each time a piece boundary passes the pointer

    // False while a spin runs or when no piece has a chance.
    bool Spin();
    bool IsSpinning() const { return spinning_; }
    // Lands at once and reports, when a spin runs (the screen is going away).
    void FinishNow();

    // Degrees the wheel is turned clockwise; the piece under the pointer at that turn.
    float Angle() const { return angle_; }
    int PieceAt(float angle) const;
    // The weighted choice on its own, for a value in [0, 1).
    int PickPiece(float unit) const;

    void Update(float dt) override;

protected:
    void OnDisable() override { FinishNow(); }

private:
    void SetAngle(float a);
    void Land();
    bool spinning_ = false;
    int chosen_ = -1;
    float from_ = 0, to_ = 0, elapsed_ = 0, angle_ = 0;
};

}  // namespace Tallowick
