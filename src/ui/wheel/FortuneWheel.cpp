/*
 * Picks a piece by weight, turns the wheel to it and reports where it stopped. Spin fixes the
 * final angle at the start, Update eases towards it, and Land reads the piece back from that angle
 * before calling onSpinEnd.
 */
#include "ui/wheel/FortuneWheel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Random.h"

namespace Tallowick {

namespace {
// fmod keeps the sign, so -90 first stays -90 and then becomes 270.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

// Chances are weights and need not add up to 100. With 50, 30 and 20, a unit of 0.6 gives x = 60;
// taking off 50 leaves 10, which is below 30, so piece 1 wins. Returns -1 when no chance is
// positive.
int FortuneWheel::PickPiece(float unit) const {
    float total = 0;
    for (const auto& p : pieces) total += std::max(0.0f, p.Chance);
    if (total <= 0) return -1;
    float x = unit * total;
    int last = -1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].Chance <= 0) continue;
        last = static_cast<int>(i);
        if (x < pieces[i].Chance) return last;
        x -= pieces[i].Chance;
    }
    return last;  // rounding at the very top end
}

int FortuneWheel::PieceAt(float angle) const {
    if (pieces.empty()) return -1;
    const float step = 360.0f / pieces.size();
    // Turning the wheel clockwise by a brings the piece drawn at -a under the pointer.
    const float underPointer = Wrap360(-angle + step * 0.5f);
    // The remainder covers an angle that rounds up to 360, which would give an index one past the
    // end.
    return static_cast<int>(underPointer / step) % static_cast<int>(pieces.size());
}

bool FortuneWheel::Spin() {
    if (spinning_) return false;
    const int pick = PickPiece(Platform::Random::value());
    if (pick < 0) return false;
    chosen_ = pick;
    const float step = 360.0f / pieces.size();
    // Stop somewhere inside the piece, never on its edge.
    const float inside = Platform::Random::Range(-0.35f, 0.35f) * step;
    const float rest = Wrap360(-(pick * step + inside));
    from_ = Wrap360(angle_);
    // Always turns forward: from 300 to a rest at 270 adds 330 degrees to the full turns.
    to_ = from_ + 360.0f * fullTurns + Wrap360(rest - from_);
    elapsed_ = 0;
    spinning_ = true;
    SetAngle(from_);
    return true;
}

void FortuneWheel::Update(float dt) {
    if (!spinning_) return;
    elapsed_ += dt;
    const float t = spinDuration > 0 ? std::min(1.0f, elapsed_ / spinDuration) : 1.0f;
    const float eased = 1 - std::pow(1 - t, 3.0f);  // slows down towards the end
    const float before = angle_;
    SetAngle(from_ + (to_ - from_) * eased);
    if (onTick && !pieces.empty()) {
        const float step = 360.0f / pieces.size();
        // Piece edges lie half a step from the centres. Crossing several in one update still ticks
        // once.
        if (std::floor((before + step * 0.5f) / step) != std::floor((angle_ + step * 0.5f) / step)) onTick();
    }
    if (t >= 1) Land();
}

void FortuneWheel::FinishNow() {
    if (!spinning_) return;
    SetAngle(to_);
    Land();
}

void FortuneWheel::Land() {
    // Cleared before the callback, so a handler may start the next spin.
    spinning_ = false;
    angle_ = Wrap360(angle_);
    SetAngle(angle_);
    // What is paid is what the wheel shows.
    const int shown = PieceAt(angle_);
    if (onSpinEnd && shown >= 0) onSpinEnd(pieces[shown]);
}

void FortuneWheel::SetAngle(float a) {
    angle_ = a;
    // angle_ counts clockwise, hence the minus sign.
    if (wheel) wheel->transform().SetLocalRotation(Platform::Quaternion::Euler({0, 0, -a}));
}

}  // namespace Tallowick
