/*
 * Runs start-up as routines that look again once a frame: the queued tasks go first, one after
 * another, then either the next scene in the build list is loaded or, on the simple path, nothing
 * more. Both paths end in the same finishing step, which runs the caller's function and then tells
 * the listeners. Everything shares one static state, so a failure recorded from anywhere keeps
 * either path from reaching that step.
 */
#include "startup/GameLoading.h"

#include "framework/tween/Tween.h"
#include "platform/core/Scene.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "platform/util/HeapUse.h"
#include "platform/util/Log.h"

namespace Tallowick {

GameLoading::State GameLoading::s;

using Platform::Wait::NextFrame;

LoadingCallback GameLoading::OnLoading;
SimpleCallback GameLoading::OnLoadingFinished;
MulticastCallback<const std::string&> GameLoading::OnFailed;

// Listeners are dropped together with the state, so whoever listens must subscribe again before
// the next run.
void GameLoading::Reset() {
    s = State{};
    OnLoading.Clear();
    OnLoadingFinished.Clear();
    OnFailed.Clear();
}

void GameLoading::Fail(const std::string& message) {
    if (Failed()) return;  // the first error is the cause; later ones follow from it
    s.failure = message.empty() ? std::string("The game could not start.") : message;
    OnFailed.Invoke(s.failure);
}

void GameLoading::SetLoadingMessage(const std::string& message) {
    s.loadingMessage = message;
    // Until a scene load has begun there is no operation, so a message set by a task goes out with
    // progress 0.
    float state = s.loadingOperation ? s.loadingOperation->progress() : 0.0f;
    OnLoading.Invoke(state, message);
}

void GameLoading::AddTask(std::shared_ptr<LoadingTask> task) {
    // RunTasks dereferences each entry unchecked, so null must be kept out here.
    if (task) s.loadingTasks.push_back(std::move(task));
}

void GameLoading::LoadGameScene(std::function<void()> onSceneLoaded) {
    SetLoadingMessage("Loading..");
    Tween::InvokeRoutine(LoadSceneRoutine(std::move(onSceneLoaded)));
}

void GameLoading::SimpleLoad(std::function<void()> onSceneLoaded) {
    Tween::InvokeRoutine(SimpleRoutine(std::move(onSceneLoaded)));
}

// The size is read again each round, so a running task may queue more. A task that finishes inside
// Activate still takes a frame: three such tasks take three frames.
Platform::Routine GameLoading::RunTasks() {
    std::size_t index = 0;
    while (index < s.loadingTasks.size()) {
        LoadingTask& task = *s.loadingTasks[index];
        if (!task.isActive) task.Activate();
        if (task.isFinished) ++index;
        co_await NextFrame();
    }
}

void GameLoading::Finish(const std::function<void()>& onSceneLoaded) {
    // Set before the callbacks, so that code they call already sees IsFinished() as true.
    s.finished = true;
    if (onSceneLoaded) onSceneLoaded();
    OnLoadingFinished.Invoke();
    // What start-up made and dropped goes back to the system instead of staying resident all game.
    Platform::HeapUse::ReturnFree();
}

Platform::Routine GameLoading::LoadSceneRoutine(std::function<void()> onSceneLoaded) {
    // A MarkAsReadyToHide made before this point is forgotten; one made by a task counts.
    s.isReadyToHide = false;
    // Taken before the tasks, so their time counts towards the minimum: after 1.5 s of tasks, 0.5
    // s of the 2 s remain.
    const float startTime = Platform::Time::realtimeSinceStartup();
    co_await RunTasks();

    auto& scenes = Platform::App::Current()->scenes();
    const int buildIndex = scenes.activeScene() ? scenes.activeScene()->buildIndex() : 0;
    // The game scene is the one after this one in the build list.
    if (scenes.sceneCountInBuildSettings() < buildIndex + 2)
        Platform::Log::Error("[Loading]: First scene is missing!");
    const float minimumFinishTime = startTime + MINIMUM_LOADING_TIME;

    s.loadingOperation = scenes.LoadSceneAsync(buildIndex + 1);
    // Activation is held back until the loop below sees a progress of 0.9 or more.
    if (s.loadingOperation) s.loadingOperation->allowSceneActivation = false;
    for (;;) {
        const float now = Platform::Time::realtimeSinceStartup();
        OnLoading.Invoke(1.0f, s.loadingMessage);
        // Without a scene to load there is nothing to wait for but the minimum time.
        const bool loaded = !s.loadingOperation || s.loadingOperation->isDone();
        if (s.loadingOperation && s.loadingOperation->progress() >= 0.9f)
            s.loadingOperation->allowSceneActivation = true;
        if (loaded && now >= minimumFinishTime) break;
        co_await NextFrame();
    }

    if (s.manualControlMode) {
        Tween::DelayedCall(MANUAL_CONTROL_WARNING_DELAY, [] {
            if (!s.isReadyToHide)
                Platform::Log::Warning(
                    "[Loading]: Seems like you forget to call MarkAsReadyToHide method to finish the loading "
                    "process.");
        });
        // A failure ends this wait too, and the loop after it then holds the routine. The warning
        // only logs; the wait goes on after it.
        while (!s.isReadyToHide && !Failed())
            co_await NextFrame();
    }
    // A failed start keeps its message on screen; fading into a broken game would hide it.
    while (Failed())
        co_await NextFrame();

    OnLoading.Invoke(1.0f, "Done");
    co_await NextFrame();
    Finish(onSceneLoaded);
}

// Unlike LoadSceneRoutine, this keeps no minimum time, sends no progress and ignores manual
// control mode.
Platform::Routine GameLoading::SimpleRoutine(std::function<void()> onSceneLoaded) {
    co_await RunTasks();
    while (Failed())
        co_await NextFrame();
    Finish(onSceneLoaded);
}

}  // namespace Tallowick
