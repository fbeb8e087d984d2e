/*
 * Listens to the animator on its own object and, when the named end event arrives, calls the screw
 * set through SetBehavior, or does nothing if there is none.
 */
#include "board/ScrewAnimCallbackHandler.h"

#include <string>

#include "board/ScrewBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace Tallowick {

void ScrewAnimCallbackHandler::Awake() {
    // A second listener would report each ending twice.
    if (listening_) return;
    if (auto* animator = gameObject().GetComponent<Platform::Animator>()) {
        // The listener holds a handle, not this, because the animator may call it after the
        // handler is gone.
        Platform::Handle<ScrewAnimCallbackHandler> self(this);
        animator->AddEventListener([self](const std::string& name) {
            if (name == UNSCREW_PU_ENDED_EVENT)
                if (ScrewAnimCallbackHandler* h = self.Get()) h->OnUnscrewPUAnimEnded();
        });
        listening_ = true;
    }
}

void ScrewAnimCallbackHandler::OnUnscrewPUAnimEnded() {
    if (ScrewBehavior* s = behavior_.Get()) s->OnUnscrewPUAnimEnded();
}

}  // namespace Tallowick
