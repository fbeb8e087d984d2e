// Keeps a shadow a fixed step down the board from the piece that casts it, whatever the piece's turn,
// and one sorting order below it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class SpriteRenderer;
}

namespace Tallowick {

class DropShadow : public Platform::Component {
public:
    void SetCaster(Platform::SpriteRenderer* caster, Platform::Vector3 offset) {
        caster_ = caster;
        offset_ = offset;
    }
    void Follow();

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate(float /*dt*/) override { Follow(); }

private:
    Platform::SpriteRenderer* caster_ = nullptr;  // on the parent: lives as long as we do
    Platform::Vector3 offset_;
};

}  // namespace Tallowick
