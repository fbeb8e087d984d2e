// The loader: runs the loading tasks, loads the game scene behind the loading screen, and reports progress.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/utils/Callbacks.h"
#include "platform/loop/Routine.h"
#include "startup/LoadingTask.h"

namespace Platform {
class AsyncOperation;
}

namespace Tallowick {

using LoadingCallback = MulticastCallback<float, const std::string&>;

class GameLoading {
public:
    static constexpr float MINIMUM_LOADING_TIME = 2.0f;
    // Manual control mode waits this long before it warns about a missing MarkAsReadyToHide.
    static constexpr float MANUAL_CONTROL_WARNING_DELAY = 10.0f;

    static void SetLoadingMessage(const std::string& message);
    static void AddTask(std::shared_ptr<LoadingTask> task);
    static void LoadGameScene(std::function<void()> onSceneLoaded = {});
    static void SimpleLoad(std::function<void()> onSceneLoaded = {});
    static void MarkAsReadyToHide() { s.isReadyToHide = true; }
    static void EnableManualControlMode() { s.manualControlMode = true; }
    // A content error that stops the game: the loader never finishes, the loading screen shows the message
    // (OnFailed) and a headless run exits with an error.
    static void Fail(const std::string& message);
    static bool Failed() { return !s.failure.empty(); }
    static const std::string& Failure() { return s.failure; }

    static LoadingCallback OnLoading;
    static SimpleCallback OnLoadingFinished;
    static MulticastCallback<const std::string&> OnFailed;

    static bool IsReadyToHide() { return s.isReadyToHide; }
    static bool ManualControlMode() { return s.manualControlMode; }
    static const std::string& LoadingMessage() { return s.loadingMessage; }
    static bool IsFinished() { return s.finished; }

    // Back to the state of a fresh process (tests).
    static void Reset();

private:
    struct State {
        std::shared_ptr<Platform::AsyncOperation> loadingOperation;
        bool isReadyToHide = false;
        bool manualControlMode = false;
        bool finished = false;
        std::string loadingMessage;
        std::string failure;
        std::vector<std::shared_ptr<LoadingTask>> loadingTasks;
    };
    static Platform::Routine LoadSceneRoutine(std::function<void()> onSceneLoaded);
    static Platform::Routine SimpleRoutine(std::function<void()> onSceneLoaded);
    static Platform::Routine RunTasks();
    static void Finish(const std::function<void()>& onSceneLoaded);

    static State s;
};

}  // namespace Tallowick
