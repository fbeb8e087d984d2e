// Resumable per-frame routines on C++20 coroutines.
//   Routine Blink() { for (;;) { Toggle(); co_await Wait::Seconds(0.5f); } }
// A routine runs at once up to its first wait, then is resumed by the App after the frame update.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frames, Seconds, RealSeconds, Until, Child };
    struct promise_type {
        WaitKind wait = WaitKind::None;
        int framesLeft = 0;
        float secondsLeft = 0;
        bool waitStartedThisFrame = false;
        std::function<bool()> until;
        std::unique_ptr<Routine> child;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Advances the routine by one frame: resumes it when its wait is over. Returns true while it runs.
    bool Tick(float dt, float unscaledDt);

    // Lets `co_await OtherRoutine()` run a nested routine to its end.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> parent) {
        auto& p = parent.promise();
        p.child = std::make_unique<Routine>(std::move(*this));
        // A nested routine starts at once, like its parent did; one that never waits does not suspend.
        p.child->Resume();
        if (p.child->done()) {
            p.child.reset();
            return false;
        }
        p.wait = WaitKind::Child;
        return true;
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    void Resume();
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

namespace Wait {

struct Frames {
    int count = 1;
    explicit Frames(int n = 1) : count(n < 1 ? 1 : n) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = Routine::WaitKind::Frames;
        h.promise().framesLeft = count;
    }
    void await_resume() const noexcept {}
};
// Resumes on the next frame.
inline Frames NextFrame() {
    return Frames(1);
}

struct Seconds {
    float seconds;
    bool realtime;
    explicit Seconds(float s, bool unscaled = false) : seconds(s), realtime(unscaled) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = realtime ? Routine::WaitKind::RealSeconds : Routine::WaitKind::Seconds;
        p.secondsLeft = seconds;
        p.waitStartedThisFrame = true;
    }
    void await_resume() const noexcept {}
};
inline Seconds SecondsRealtime(float s) {
    return Seconds(s, true);
}

struct Until {
    std::function<bool()> condition;
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::WaitKind::Until;
        h.promise().until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace Wait

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Owns the running routines and resumes them once per frame.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Tick(float dt, float unscaledDt);
    void Clear();
    std::size_t count() const;

private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace Platform
