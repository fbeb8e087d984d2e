#include "economy/LivesManagerBehavior.h"

#include "economy/LivesManager.h"
#include "platform/loop/Time.h"

namespace Tallowick {

void LivesManagerBehavior::Update(float /*dt*/) {
    // Real time: a slowed or paused game does not slow the lives.
    LivesManager::Update(Platform::Time::unscaledDeltaTime());
}

}  // namespace Tallowick
