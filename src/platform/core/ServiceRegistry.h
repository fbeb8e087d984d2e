// An ordered list of process-wide services: started in order, torn down in reverse, so that one process
// (a test, a tool) can bring the whole engine back to a fresh state as often as it needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class ServiceRegistry {
public:
    using Step = std::function<void()>;

    // `init` and `teardown` may be empty; teardown must be safe on a service that never started, and twice.
    // A second service of the same name is refused with an error line (returns false).
    bool Add(std::string name, Step init, Step teardown);
    void InitAll() const;
    void TeardownAll() const;
    // Teardown then init: a fresh state between two runs.
    void ResetAll() const;
    std::vector<std::string> Names() const;

private:
    struct Service {
        std::string name;
        Step init;
        Step teardown;
    };
    std::vector<Service> services_;
};

}  // namespace Platform
