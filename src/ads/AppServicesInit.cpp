/*
 * Runs the dependency check at most once per object, and creates the default instance only when
 * that check reports Available.
 */
#include "ads/AppServicesInit.h"

#include "platform/util/Log.h"

namespace Tallowick {

void AppServicesInit::InitializeServices() {
    if (started_ || !services_) return;
    started_ = true;
    // Held weakly, so a pending check doesn't keep the services alive; if they are gone when it
    // reports, nothing is done.
    std::weak_ptr<Platform::IAppServices> weak = services_;
    services_->CheckAndFixDependenciesAsync([weak](Platform::DependencyStatus status) {
        auto services = weak.lock();
        if (!services) return;
        if (status == Platform::DependencyStatus::Available) {
            services->CreateDefaultInstance();
            Platform::Log::Info("[App Services]: the app services are initialised");
        } else {
            Platform::Log::Error(std::string("[App Services]: Could not resolve all app services dependencies: ") +
                                 Platform::ToString(status));
        }
    });
}

}  // namespace Tallowick
