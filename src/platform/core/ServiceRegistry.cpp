/*
 * Runs the stored init steps in the order the services were added and the teardown steps
 * backwards, so a service may rely on those added before it in both phases.
 */
#include "platform/core/ServiceRegistry.h"

#include <algorithm>

#include "platform/util/Log.h"

namespace Platform {

bool ServiceRegistry::Add(std::string name, Step init, Step teardown) {
    const bool known =
        std::any_of(services_.begin(), services_.end(), [&name](const Service& s) { return s.name == name; });
    if (known) {
        Log::Error("[Services]: '{}' is registered already; the second one is ignored.", name);
        return false;
    }
    // The name is moved only now, since the duplicate check and its error line still read it.
    services_.push_back({std::move(name), std::move(init), std::move(teardown)});
    return true;
}

void ServiceRegistry::InitAll() const {
    for (const Service& s : services_)
        if (s.init) s.init();
}

void ServiceRegistry::TeardownAll() const {
    for (auto it = services_.rbegin(); it != services_.rend(); ++it)
        if (it->teardown) it->teardown();
}

void ServiceRegistry::ResetAll() const {
    TeardownAll();
    InitAll();
}

std::vector<std::string> ServiceRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(services_.size());
    for (const Service& s : services_)
        names.push_back(s.name);
    return names;
}

}  // namespace Platform
