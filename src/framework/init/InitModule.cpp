/*
 * Keeps a table from type name to factory and attribute, and builds modules from content entries
 * by looking up their "type".
 */
#include "framework/init/InitModule.h"

#include <fmt/format.h>

namespace Tallowick {

std::map<std::string, InitModuleRegistry::Entry>& InitModuleRegistry::Entries() {
    // Built on first use, so Register works even from another file's static initialiser.
    static std::map<std::string, Entry> entries;
    return entries;
}

void InitModuleRegistry::Register(const std::string& typeName, RegisterModuleAttribute attribute,
                                  Factory factory) {
    // Registering a name again replaces the earlier entry.
    Entries()[typeName] = Entry{attribute, std::move(factory)};
}

std::unique_ptr<InitModule> InitModuleRegistry::Create(const JsonNode& entry) {
    std::string type = entry["type"].AsString();
    auto it = Entries().find(type);
    // Fail has to throw, since the iterator is dereferenced right after.
    if (it == Entries().end()) entry["type"].Fail(fmt::format("names an unknown module \"{}\"", type));
    return it->second.factory(entry);
}

const RegisterModuleAttribute* InitModuleRegistry::Attribute(const std::string& typeName) {
    auto it = Entries().find(typeName);
    return it == Entries().end() ? nullptr : &it->second.attribute;
}

}  // namespace Tallowick
