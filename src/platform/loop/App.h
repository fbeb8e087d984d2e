// The App runs frames: fixed steps, the frame update, the late update, drawing and end-of-frame destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/loop/Routine.h"
#include "platform/loop/SceneManager.h"
#include "platform/loop/Time.h"

namespace Platform {

class Component;
class GameObject;

class App {
public:
    using Hook = std::function<void()>;

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The App that scene objects and components belong to; one at a time.
    static App* Current() { return current_; }
    // Unique per App in a process: a new App may reuse a destroyed one's address, never its id.
    uint64_t id() const { return id_; }

    // One frame with an exact unscaled delta (seconds). Headless tests and the windowed loop both use it.
    // `realDelta` is the time that really passed when the loop capped the delta after a long frame (the
    // real-time clock keeps it); by default the two are the same.
    void Step(float unscaledDelta, float realDelta = -1);
    // Convenience: n frames of dt each.
    void StepFrames(int n, float dt = 1.0f / 60.0f);
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }

    // Engine layers hook into the frame here (input polling, physics, drawing).
    void OnBeginFrame(Hook h) { beginFrame_.push_back(std::move(h)); }
    void OnAfterFixedStep(Hook h) { afterFixed_.push_back(std::move(h)); }
    void OnRender(Hook h) { render_.push_back(std::move(h)); }

    // Application notifications, delivered to every running component.
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    bool hasFocus() const { return focused_; }
    void Quit();  // delivers OnApplicationQuit and asks the loop to stop
    bool quitRequested() const { return quitRequested_; }
    void ClearQuit() { quitRequested_ = false; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // -1 keeps the screen awake; a device layer reads it.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int v) { sleepTimeout_ = v; }

    // Objects queued for destruction are destroyed here; the frame calls it at its end.
    void FlushDestroyed();
    bool inFrame() const { return inFrame_; }

private:
    friend class Component;
    friend class GameObject;

    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(GameObject* o);
    void QueueDestroy(Component* c);
    void RunStarts();
    template <class F>
    void ForEachRunning(F&& f);
    void Compact();

    static inline App* current_ = nullptr;
    static inline uint64_t lastId_ = 0;

    uint64_t id_ = ++lastId_;

    std::unique_ptr<SceneManager> scenes_;
    RoutineScheduler routines_;
    std::vector<Component*> running_;  // enabled components on active objects, in registration order
    bool runningHoles_ = false;
    int passDepth_ = 0;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<Hook> beginFrame_, afterFixed_, render_;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    int targetFrameRate_ = 60;
    int sleepTimeout_ = -2;
};

}  // namespace Platform
