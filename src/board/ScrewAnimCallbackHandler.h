// Sits on the screw's animated part and passes the animation's end event on to its screw.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Tallowick {

class ScrewBehavior;

class ScrewAnimCallbackHandler : public Platform::Component {
public:
    static constexpr const char* UNSCREW_PU_ENDED_EVENT = "OnUnscrewPUAnimEnded";

    void SetBehavior(ScrewBehavior* behavior) { behavior_ = behavior; }
    void OnUnscrewPUAnimEnded();

protected:
    void Awake() override;

private:
    Platform::Handle<ScrewBehavior> behavior_;
    bool listening_ = false;
};

}  // namespace Tallowick
