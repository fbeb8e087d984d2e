/*
 * Advances the clocks and runs the component callbacks of each frame in a fixed order. Enabled
 * components sit in one list that every pass walks; those that leave it are blanked at once and
 * squeezed out between passes. Starts and destructions wait in queues of handles, so an entry
 * whose object has died is skipped. Step ties these together and ends with the destructions. The
 * time state is static, so it is reset both when an App is made and when it goes.
 */
#include "platform/loop/App.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Platform {

App::App() {
    assert(!current_ && "only one App at a time");
    // Set before the SceneManager is built, so anything that looks up Current() from there finds
    // this App.
    current_ = this;
    Time::Reset();
    scenes_ = std::make_unique<SceneManager>();
}

App::~App() {
    // Routines go first, while the scenes still exist. The current pointer is cleared after the
    // scenes, so teardown code can still reach this App.
    routines_.Clear();
    scenes_->DestroyAll();
    scenes_.reset();
    current_ = nullptr;
    Time::Reset();
}

void App::Register(Component* c) {
    c->runIndex_ = static_cast<int>(running_.size());
    running_.push_back(c);
}

void App::Unregister(Component* c) {
    if (c->runIndex_ < 0) return;
    // Blanked, not erased, because a pass may be walking the list by index. An index of -1 marks a
    // component as unregistered and makes a second call harmless.
    running_[c->runIndex_] = nullptr;
    c->runIndex_ = -1;
    runningHoles_ = true;
}

void App::Compact() {
    // Moving entries during a pass, even an outer one, would make it skip components. Order is
    // kept: A, null, C becomes A, C, and C's index goes from 2 to 1.
    if (!runningHoles_ || passDepth_ > 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < running_.size(); ++r) {
        if (!running_[r]) continue;
        running_[w] = running_[r];
        running_[w]->runIndex_ = static_cast<int>(w);
        ++w;
    }
    running_.resize(w);
    runningHoles_ = false;
}

template <class F>
void App::ForEachRunning(F&& f) {
    Compact();
    ++passDepth_;
    // Components enabled during the pass join the next one.
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = running_[i]) f(c);
    --passDepth_;
}

void App::QueueStart(Component* c) {
    pendingStart_.emplace_back(c);
}

void App::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Handle<Component>> batch;
        // A Start that queues more components fills the emptied list, and the loop then runs those
        // too.
        batch.swap(pendingStart_);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c || !c->running_ || c->started_) continue;
            // Set before the call, so a component queued twice starts once.
            c->started_ = true;
            c->Start();
        }
    }
}

void App::QueueDestroy(GameObject* o) {
    destroyObjects_.emplace_back(o);
}
void App::QueueDestroy(Component* c) {
    destroyComponents_.emplace_back(c);
}

void App::FlushDestroyed() {
    // Handles skip whatever an earlier destruction in this flush already took with it.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Handle<Component>> comps;
        // Whatever OnDestroy queues lands in the emptied lists and is handled by another turn of
        // the loop.
        comps.swap(destroyComponents_);
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c || c->destroyed_) continue;
            c->Deactivate();
            // OnDestroy goes only to components that were awoken. The erase below frees the
            // component, so it must not be touched afterwards.
            if (c->awoken_) {
                c->destroyed_ = true;
                c->StopAllRoutines();
                c->OnDestroy();
            }
            c->destroyed_ = true;
            std::erase_if(c->gameObject().components_, [&](auto& p) { return p.get() == c; });
        }
        std::vector<Handle<GameObject>> objs;
        objs.swap(destroyObjects_);
        for (auto& h : objs)
            if (GameObject* o = h.Get()) o->DestroyNow();
    }
}

void App::Step(float unscaledDelta, float realDelta) {
    auto& s = Time::s;
    inFrame_ = true;
    if (unscaledDelta < 0) unscaledDelta = 0;
    s.unscaledDeltaTime = unscaledDelta;
    s.unscaledTime += unscaledDelta;
    // The default realDelta of -1 loses to the unscaled delta here.
    s.realtime += std::max(realDelta, unscaledDelta);
    // The cap applies before the scale: delta 0.5 with cap 0.1 and scale 2 gives 0.2.
    s.deltaTime = std::min(unscaledDelta, s.maximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
    ++s.frameCount;

    for (auto& h : beginFrame_)
        h();
    scenes_->AdvanceLoading();

    // Fixed steps catch the physics clock up with scaled time.
    while (s.fixedTime + s.fixedDeltaTime <= s.time + 1e-6) {
        // Moved first, so callbacks see the end of their step. With 0.05 s to catch up and steps
        // of 0.02, two run and 0.01 waits for a later frame.
        s.fixedTime += s.fixedDeltaTime;
        s.inFixed = true;
        RunStarts();
        const float fdt = s.fixedDeltaTime;
        ForEachRunning([fdt](Component* c) { c->FixedUpdate(fdt); });
        for (auto& h : afterFixed_)
            h();
        ++s.fixedStepCount;
        s.inFixed = false;
    }

    // Catches components queued since the last fixed step, or when none ran, so Start comes before
    // their first Update.
    RunStarts();
    const float dt = s.deltaTime;
    ForEachRunning([dt](Component* c) { c->Update(dt); });
    routines_.Tick(s.deltaTime, s.unscaledDeltaTime);

    ForEachRunning([dt](Component* c) { c->LateUpdate(dt); });
    ++s.lateFrameCount;

    for (auto& h : render_)
        h();
    // Runs after drawing, so render hooks still find objects queued for destruction in this frame.
    FlushDestroyed();
    inFrame_ = false;
}

void App::StepFrames(int n, float dt) {
    for (int i = 0; i < n && !quitRequested_; ++i)
        Step(dt);
}

void App::StepSeconds(float seconds, float dt) {
    // Adding 0.5 rounds to the nearest frame, so a quotient of 59.99 gives 60 and not 59. dt must
    // not be zero.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    StepFrames(frames, dt);
}

void App::SetFocus(bool focused) {
    // Stored first, so callbacks that ask hasFocus() get the new value.
    focused_ = focused;
    ForEachRunning([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void App::SetPaused(bool paused) {
    ForEachRunning([paused](Component* c) { c->OnApplicationPause(paused); });
}

void App::Quit() {
    if (quitRequested_) return;
    ForEachRunning([](Component* c) { c->OnApplicationQuit(); });
    quitRequested_ = true;
}

}  // namespace Platform
