// Multicast callbacks: completion callbacks and events of the engine and the game.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>


namespace Platform {

// Listeners are called in the order they were added. Add returns a token for Remove, because
// std::function cannot be compared. Listeners added or removed during Invoke take effect afterwards.
template <class... Args>
class MulticastCallback {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    MulticastCallback() = default;
    MulticastCallback(Listener l) { Add(std::move(l)); }  // NOLINT: assigning one listener reads naturally

    Token Add(Listener l) {
        if (!l) return 0;
        listeners_.push_back({++nextToken_, std::move(l)});
        return nextToken_;
    }
    void Remove(Token token) {
        for (auto& e : listeners_)
            if (e.token == token) e.listener = nullptr;
        dirty_ = true;
        Prune();
    }
    Token operator+=(Listener l) { return Add(std::move(l)); }
    void Clear() {
        for (auto& e : listeners_)
            e.listener = nullptr;
        dirty_ = true;
        Prune();
    }
    bool empty() const {
        for (auto& e : listeners_)
            if (e.listener) return false;
        return true;
    }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!listeners_[i].listener) continue;
            // Copy: the listener may remove itself while it runs.
            Listener l = listeners_[i].listener;
            l(args...);
        }
        --depth_;
        Prune();
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    void Prune() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
        dirty_ = false;
    }
    std::vector<Entry> listeners_;
    Token nextToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Platform
