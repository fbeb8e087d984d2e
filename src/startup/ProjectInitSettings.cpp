#include "startup/ProjectInitSettings.h"

#include "startup/StartupModules.h"

namespace Tallowick {

ProjectInitSettings ProjectInitSettings::FromContent(const JsonNode& root) {
    RegisterStartupModules();
    ProjectInitSettings settings;
    for (const JsonNode& entry : root["modules"].Items()) {
        if (entry.IsNull())
            settings.modules_.push_back(nullptr);
        else
            settings.modules_.push_back(InitModuleRegistry::Create(entry));
    }
    return settings;
}

ProjectInitSettings ProjectInitSettings::Load(const std::string& fileName) {
    ContentFile file = ContentFile::Load(fileName);
    return FromContent(file.Root());
}

}  // namespace Tallowick
