// The ordered list of start-up modules, read from the content file "startup.json".
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/init/InitModule.h"

namespace Tallowick {

class ProjectInitSettings {
public:
    static constexpr std::size_t MAX_MODULES = 64;
    // Empty entries (null in the file) stay as empty slots and are skipped at start-up.
    const std::vector<std::unique_ptr<InitModule>>& Modules() const { return modules_; }
    void Add(std::unique_ptr<InitModule> module) { modules_.push_back(std::move(module)); }

    // Throws ContentError naming the file, the entry and the field.
    static ProjectInitSettings FromContent(const JsonNode& root);
    static ProjectInitSettings Load(const std::string& fileName = "startup.json");

private:
    std::vector<std::unique_ptr<InitModule>> modules_;
};

}  // namespace Tallowick
