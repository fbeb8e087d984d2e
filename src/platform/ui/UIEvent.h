// Multicast event of the UI toolkit (button clicks, value changes); listeners run in the order they were
// added.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    Token AddListener(Listener l) {
        if (!l) return 0;
        listeners_.push_back({++next_, std::move(l)});
        return next_;
    }
    void RemoveListener(Token token) {
        for (auto& e : listeners_)
            if (e.token == token) e.listener = nullptr;
        Prune();
    }
    void RemoveAllListeners() {
        for (auto& e : listeners_)
            e.listener = nullptr;
        Prune();
    }
    bool empty() const {
        for (auto& e : listeners_)
            if (e.listener) return false;
        return true;
    }
    // Listeners added or removed while it runs take effect afterwards.
    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!listeners_[i].listener) continue;
            Listener l = listeners_[i].listener;
            l(args...);
        }
        --depth_;
        Prune();
    }

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    void Prune() {
        if (depth_ == 0) std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
    }
    std::vector<Entry> listeners_;
    Token next_ = 0;
    int depth_ = 0;
};

}  // namespace Platform
