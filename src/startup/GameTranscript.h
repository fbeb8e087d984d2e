// The replay transcript: one line per game event ("level-loaded 1", "plank-removed", ...), as replays
// print and check them and tests count them. The one place where typed events become text; nothing is
// formatted while nobody listens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Tallowick {

class GameTranscript {
public:
    using Listener = std::function<void(const std::string& line)>;
    using Token = uint64_t;

    static Token Listen(Listener listener);
    static void Stop(Token& token);
};

}  // namespace Tallowick
