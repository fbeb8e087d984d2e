// Registers every start-up module class under the type name that "startup.json" uses.
#pragma once

namespace Tallowick {

void RegisterStartupModules();

}  // namespace Tallowick
