// The base board: a tappable piece with a rectangular collider and nothing else to do.
#pragma once

#include "board/IClickableObject.h"
#include "platform/core/Component.h"

namespace Platform {
class BoxCollider2D;
}

namespace Tallowick {

class BaseBehavior : public Platform::Component, public IClickableObject {
public:
    static constexpr float Z = 1.0f;

    Platform::BoxCollider2D* BoxCollider() const { return boxCollider_; }
    Platform::Vector3 Position() const override;
    void OnObjectClicked(Platform::Vector3 /*clickPosition*/) override {}
    void Discard();

protected:
    void Awake() override;

private:
    Platform::BoxCollider2D* boxCollider_ = nullptr;
};

}  // namespace Tallowick
