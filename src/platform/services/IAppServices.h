// The hosted app-services SDK as the game sees it: a dependency check that completes on the main thread,
// and the default app instance. The desktop build has a simulated one.
#pragma once

#include <functional>

namespace Platform {

enum class DependencyStatus { Available = 0, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };

const char* ToString(DependencyStatus status);

class IAppServices {
public:
    virtual ~IAppServices() = default;
    // Checks (and repairs) what the SDK needs off the main thread; `done` runs on the main thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Creating the default instance initialises the SDK.
    virtual void CreateDefaultInstance() = 0;
    // Delivers finished checks; called once a frame on the main thread.
    virtual void Update() = 0;
};

class SimulatedAppServices final : public IAppServices {
public:
    DependencyStatus status = DependencyStatus::Available;
    int instancesCreated = 0;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        pending_ = std::move(done);
    }
    void CreateDefaultInstance() override { ++instancesCreated; }
    void Update() override {
        if (!pending_) return;
        auto done = std::move(pending_);
        pending_ = nullptr;
        done(status);
    }

private:
    std::function<void(DependencyStatus)> pending_;
};

}  // namespace Platform
