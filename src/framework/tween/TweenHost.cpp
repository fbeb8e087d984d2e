/*
 * Drives the tween engine from the component callbacks. Awake offers this component as host, the
 * three update callbacks each run the pass of their phase, and OnDestroy detaches it. The passes
 * check IsEngineHost first, so a second host in the scene does not step the cases twice.
 */
#include "framework/tween/TweenHost.h"

#include "framework/tween/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"

namespace Tallowick {

using Platform::Time;

void TweenHost::Awake() {
    if (Tween::AttachHost(this)) Platform::GameObject::DontDestroyOnLoad(&gameObject());
}

bool TweenHost::Init(int frameCapacity, int fixedCapacity, int lateCapacity, bool systemLogs) {
    // Awake must have attached this host before Init can succeed.
    if (!IsEngineHost()) return false;
    Tween::Init(frameCapacity, fixedCapacity, lateCapacity, systemLogs);
    return true;
}

bool TweenHost::IsEngineHost() const {
    return Tween::Host() == this;
}

// The argument is ignored because RunPass takes both the scaled and the unscaled step.
void TweenHost::Update(float) {
    if (IsEngineHost()) Tween::RunPass(UpdateMethod::Frame, Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenHost::FixedUpdate(float) {
    if (IsEngineHost())
        Tween::RunPass(UpdateMethod::Fixed, Time::fixedDeltaTime(), Time::fixedUnscaledDeltaTime());
}

void TweenHost::LateUpdate(float) {
    if (IsEngineHost()) Tween::RunPass(UpdateMethod::Late, Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenHost::OnDestroy() {
    Tween::DetachHost(this);
}

}  // namespace Tallowick
