// Reads a level file from any path with the game's own loader, so the same checks and messages apply.
#pragma once

#include <string>

#include "game/level/LevelDatabase.h"

namespace Tallowick {

class LevelFile {
public:
    // False with the loader's message in `error` (file, level, stage and field) when the file is bad.
    static bool Load(const std::string& path, LevelDatabase& out, std::string& error);
};

}  // namespace Tallowick
