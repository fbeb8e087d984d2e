// A start-up module: a named piece of set-up that the start-up object runs once per process, in list order.
#pragma once

#include <string_view>

namespace Tallowick {

class InitModule {
public:
    virtual ~InitModule() = default;
    virtual std::string_view ModuleName() const = 0;
    virtual void CreateComponent() = 0;
};

}  // namespace Tallowick
