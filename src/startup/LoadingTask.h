// Work the loader runs, in order, before it loads the game scene.
#pragma once

#include "framework/utils/Callbacks.h"

namespace Tallowick {

class LoadingTask {
public:
    virtual ~LoadingTask() = default;
    // Starts the task; it must set isActive.
    virtual void Activate() = 0;
    void CompleteTask() {
        isFinished = true;
        OnTaskCompleted.Invoke();
    }

    bool isActive = false;
    bool isFinished = false;
    SimpleCallback OnTaskCompleted;
};

}  // namespace Tallowick
