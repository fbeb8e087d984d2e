// Opens one stage on the board, on its own: physics, tweens, the default skin, a camera that fits the
// board, the catcher below it and tap routing; scripted taps are injected at their times.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "startup/CommandLine.h"

namespace Platform {
class App;
class PhysicsWorld;
}  // namespace Platform

namespace Tallowick {

class SkinsManager;
class StageLoader;
struct StageData;

class StageRun {
public:
    // False (with the reason logged) when the stage file could not be read.
    bool Start(Platform::App& app, const LaunchOptions& options);
    // Logs how many planks left the board; called after the run.
    void Report() const;
    StageRun();
    ~StageRun();
    StageRun(const StageRun&) = delete;
    StageRun& operator=(const StageRun&) = delete;

private:
    std::unique_ptr<Platform::PhysicsWorld> world_;
    std::unique_ptr<SkinsManager> skins_;
    std::unique_ptr<StageLoader> loader_;
    std::unique_ptr<StageData> stage_;
};

}  // namespace Tallowick
