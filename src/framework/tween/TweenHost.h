// The scene component that steps the tween engine in the frame, fixed and late phases and runs its
// routines. The first host becomes the engine's host and outlives scene changes; later ones stay idle.
#pragma once

#include "platform/core/Component.h"

namespace Tallowick {

class TweenHost : public Platform::Component {
public:
    TweenHost() = default;

    // Sizes the engine's arrays. Ignored (false) on a host that is not the engine's.
    bool Init(int frameCapacity, int fixedCapacity, int lateCapacity, bool systemLogs);
    bool IsEngineHost() const;

protected:
    void Awake() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;
};

}  // namespace Tallowick
