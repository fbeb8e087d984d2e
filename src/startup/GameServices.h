// The game's process-wide services in one ordered registry, used by start-up, the tests, the tools and the
// benchmarks alike: engine first, then framework, then the game; teardown walks it backwards.
#pragma once

#include "platform/core/ServiceRegistry.h"

namespace Tallowick {

class GameServices {
public:
    static const Platform::ServiceRegistry& Registry();
    // Everything back to the state of a fresh process, before a run is built (with or without an App).
    static void Reset() { Registry().ResetAll(); }
    // The end of a run: with the App still alive, so that records and cases let go of its objects.
    static void Teardown() { Registry().TeardownAll(); }
};

}  // namespace Tallowick
