// A hole in the base board: where a screw stands.
#pragma once

#include "board/HoleBehavior.h"
#include "framework/utils/Callbacks.h"
#include "leveldata/HoleData.h"

namespace Platform {
class CircleCollider2D;
}

namespace Tallowick {

class BaseHoleBehavior : public HoleBehavior {
public:
    static constexpr float Z = 0.9f;

    // Placed at the data's x and y, free, with the listeners of its last use gone.
    void Init(const HoleData& data);
    void SetActive(bool isActive);
    void Discard() override;

    SimpleBoolCallback::Token AddStateChanged(SimpleBoolCallback::Listener l) {
        return stateChanged_.Add(std::move(l));
    }
    void RemoveStateChanged(SimpleBoolCallback::Token t) { stateChanged_.Remove(t); }

    Platform::CircleCollider2D* Collider() const { return circleCollider_; }
    // The collider's own radius, not scaled with the piece.
    float ColliderRadius() const;
    // The radius a tap and the free-hole check use.
    float PhysicsRadius() const;

protected:
    void Awake() override;

private:
    Platform::CircleCollider2D* circleCollider_ = nullptr;
    SimpleBoolCallback stateChanged_;
};

}  // namespace Tallowick
