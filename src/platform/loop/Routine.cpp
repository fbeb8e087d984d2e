/*
 * Advances suspended coroutines once per tick according to what each one waits for, and ties them
 * to owner components. The scheduler's Tick calls each routine's Tick, which counts down or tests
 * the wait kept in the promise and resumes the coroutine when it is over; the next co_await writes
 * the next wait there. Entries stopped during a tick are only marked and are erased after it, so
 * indexes into the list hold.
 */
#include "platform/loop/Routine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"

namespace Platform {

void Routine::Resume() {
    if (done()) return;
    auto& p = handle_.promise();
    // Cleared before resuming: the next co_await stores its wait during resume(), and clearing
    // afterwards would wipe it.
    p.wait = WaitKind::None;
    p.until = nullptr;
    handle_.resume();
}

bool Routine::Tick(float dt, float unscaledDt) {
    if (done()) return false;
    auto& p = handle_.promise();
    // Float steps rarely sum exactly; a wait within a microsecond of its end is over.
    constexpr float EPS = 1e-6f;
    switch (p.wait) {
        case WaitKind::None:
            Resume();
            break;
        case WaitKind::Frames:
            if (--p.framesLeft <= 0) Resume();
            break;
        case WaitKind::Seconds:
            // Overshoot is not carried on: a 0.5 s wait at dt 0.2 ends on the third tick, after
            // 0.6 s.
            p.secondsLeft -= dt;
            if (p.secondsLeft <= EPS) Resume();
            break;
        case WaitKind::RealSeconds:
            p.secondsLeft -= unscaledDt;
            if (p.secondsLeft <= EPS) Resume();
            break;
        case WaitKind::Until:
            if (!p.until || p.until()) Resume();
            break;
        case WaitKind::Child:
            if (!p.child || !p.child->Tick(dt, unscaledDt)) {
                // Freed before the parent resumes, because the parent may at once await another
                // routine, which is stored in the same field.
                p.child.reset();
                Resume();
            }
            break;
    }
    return !done();
}

struct RoutineScheduler::Entry {
    uint64_t id;
    Handle<Component> owner;
    Routine routine;
    int64_t startFrame;
    bool stopped = false;
};

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    const uint64_t id = nextId_++;
    // A routine that finishes without waiting is never stored; its handle is non-zero, yet
    // IsRunning reports false.
    routine.Resume();
    if (routine.done()) return {id};
    entries_.push_back(
        std::make_unique<Entry>(Entry{id, Handle<Component>(owner), std::move(routine), Time::frameCount()}));
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
    if (!ticking_) std::erase_if(entries_, [](auto& e) { return e->stopped; });
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner.Get() == owner || e->owner.IsDestroyed()) e->stopped = true;
    if (!ticking_) std::erase_if(entries_, [](auto& e) { return e->stopped; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](auto& e) { return e->id == handle.id && !e->stopped && !e->routine.done(); });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](auto& e) { return !e->stopped && !e->routine.done(); }));
}

void RoutineScheduler::Tick(float dt, float unscaledDt) {
    ticking_ = true;
    const int64_t frame = Time::frameCount();
    // Routines started during this tick waited nothing yet; they run from the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Entries live on the heap, so this reference survives entries_ growing when the routine
        // starts another.
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        Component* owner = e.owner.Get();
        // An inactive owner ends its routines for good; they are not paused.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            e.stopped = true;
            continue;
        }
        if (e.startFrame == frame) continue;
        if (!e.routine.Tick(dt, unscaledDt)) e.stopped = true;
    }
    ticking_ = false;
    std::erase_if(entries_, [](auto& e) { return e->stopped; });
}

void RoutineScheduler::Clear() {
    // Destroying a suspended coroutine may run destructors that stop other routines.
    std::vector<std::unique_ptr<Entry>> old;
    old.swap(entries_);
    old.clear();
}

}  // namespace Platform
