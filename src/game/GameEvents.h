// One line per thing that happened in play ("level-loaded 1", "plank-removed", ...): what replays print
// and check, and what tests listen to.
#pragma once

#include <string>

#include "framework/utils/Callbacks.h"

namespace Tallowick {

class GameEvents {
public:
    using Listener = MulticastCallback<const std::string&>;
    static Listener& OnEvent() {
        static Listener listener;
        return listener;
    }
    static void Raise(const std::string& line) { OnEvent().Invoke(line); }
};

}  // namespace Tallowick
