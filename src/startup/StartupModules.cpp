/*
 * Fills the registry of start-up modules. Each entry ties a type name to an attribute and to a
 * factory that builds the module from its settings node. Registration creates no module itself,
 * and has to come before the names are looked up.
 */
#include "startup/StartupModules.h"

#include "framework/save/SaveInitModule.h"
#include "framework/tween/TweenInitModule.h"
#include "startup/InitializerInitModule.h"
#include "startup/ScreenSettings.h"
#include "startup/ServiceModules.h"

namespace Tallowick {

namespace {
// Bridges the registry and SaveInitModule: the registry wants a factory that takes a settings
// node, while this module is constructed from a plain delay. The limits are passed to Get together
// with the default of 30 seconds.
std::unique_ptr<InitModule> SaveModuleFromContent(const JsonNode& settings) {
    // 0 saves every frame; a day is more than any session.
    float delay = settings.Get("autoSaveDelay", 30.0f, 0.0f, 86400.0f);
    return std::make_unique<SaveInitModule>(delay);
}
}  // namespace

void RegisterStartupModules() {
    InitModuleRegistry::Register("InitializerInitModule", InitializerInitModule::ATTRIBUTE,
                                 InitializerInitModule::FromContent);
    InitModuleRegistry::Register("SaveInitModule", {"Save Controller", true, 900}, SaveModuleFromContent);
    InitModuleRegistry::Register("TweenInitModule", TweenInitModule::ATTRIBUTE, TweenInitModule::FromContent);
    InitModuleRegistry::Register("AudioInitModule", AudioInitModule::ATTRIBUTE, AudioInitModule::FromContent);
    InitModuleRegistry::Register("CurrencyInitModule", CurrencyInitModule::ATTRIBUTE,
                                 CurrencyInitModule::FromContent);
    InitModuleRegistry::Register("HapticInitModule", HapticInitModule::ATTRIBUTE,
                                 HapticInitModule::FromContent);
    InitModuleRegistry::Register("ScreenSettings", ScreenSettings::ATTRIBUTE, ScreenSettings::FromContent);
}

}  // namespace Tallowick
