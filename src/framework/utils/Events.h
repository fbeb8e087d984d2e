// Typed events: one channel per event struct, so a raiser pays nothing for listeners it does not have
// and a listener names exactly what it hears. Listeners run in the order they subscribed, at once.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "framework/utils/Callbacks.h"

namespace Tallowick {

template <class E>
class Events {
public:
    using Listener = std::function<void(const E&)>;
    using Token = uint64_t;

    static Token Subscribe(Listener listener) { return Channel().Add(std::move(listener)); }
    static void Unsubscribe(Token& token) {
        if (token) Channel().Remove(token);
        token = 0;
    }
    static void Raise(const E& event) { Channel().Invoke(event); }
    static bool HasListeners() { return !Channel().empty(); }

private:
    static MulticastCallback<const E&>& Channel() {
        static MulticastCallback<const E&> channel;
        return channel;
    }
};

}  // namespace Tallowick
