// Level records as JSON in the shipped file's layout: small objects on one line, the rest indented.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "leveldata/StageData.h"

namespace Tallowick::LevelGen {

using Json = nlohmann::ordered_json;

Json StageToJson(const StageData& stage, const std::string& comment);
// Two-space indents; any value that fits on the rest of its line is written on one line.
std::string FormatJson(const Json& value);

}  // namespace Tallowick::LevelGen
