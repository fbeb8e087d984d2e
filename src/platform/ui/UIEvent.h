// Multicast event of the UI toolkit (button clicks, value changes), under the toolkit's usual verbs.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/util/Multicast.h"

namespace Platform {

template <class... Args>
class UIEvent : public MulticastCallback<Args...> {
public:
    using Base = MulticastCallback<Args...>;
    using typename Base::Listener;
    using typename Base::Token;

    Token AddListener(Listener l) { return Base::Add(std::move(l)); }
    void RemoveListener(Token token) { Base::Remove(token); }
    void RemoveAllListeners() { Base::Clear(); }
};

}  // namespace Platform
