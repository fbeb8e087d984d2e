// Starts the hosted app services once: their dependency check, then the default instance.
#pragma once

#include <memory>

#include "platform/services/IAppServices.h"

namespace Tallowick {

class AppServicesInit {
public:
    explicit AppServicesInit(std::shared_ptr<Platform::IAppServices> services) : services_(std::move(services)) {}
    void InitializeServices();

private:
    std::shared_ptr<Platform::IAppServices> services_;
    bool started_ = false;
};

}  // namespace Tallowick
