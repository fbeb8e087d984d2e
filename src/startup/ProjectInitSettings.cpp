/*
 * Reads the ordered module list from JSON and has the registry build one module per entry. The
 * start-up modules are registered first, since the registry creates them from the entries.
 */
#include "startup/ProjectInitSettings.h"

#include <fmt/format.h>

#include <algorithm>

#include "startup/StartupModules.h"

namespace Tallowick {

ProjectInitSettings ProjectInitSettings::FromContent(const JsonNode& root) {
    RegisterStartupModules();
    ProjectInitSettings settings;
    // Each module creates process-wide services once; a second entry of a type would create them twice.
    std::vector<std::string> types;
    for (const JsonNode& entry : root["modules"].Items(MAX_MODULES)) {
        if (entry.IsNull()) {
            settings.modules_.push_back(nullptr);
            continue;
        }
        const std::string type = entry["type"].AsString();
        // The check runs before the module is made, so a list naming the same type twice fails at
        // the second entry. Null entries skip it and may repeat.
        if (std::find(types.begin(), types.end(), type) != types.end())
            entry["type"].Fail(fmt::format("repeats the module \"{}\"", type));
        types.push_back(type);
        settings.modules_.push_back(InitModuleRegistry::Create(entry));
    }
    return settings;
}

ProjectInitSettings ProjectInitSettings::Load(const std::string& fileName) {
    ContentFile file = ContentFile::Load(fileName);
    return FromContent(file.Root());
}

}  // namespace Tallowick
