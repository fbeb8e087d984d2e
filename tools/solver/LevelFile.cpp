// The level file by path: read, parse and check with the game's loader.
#include "tools/solver/LevelFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/content/Content.h"

namespace Tallowick {

bool LevelFile::Load(const std::string& path, LevelDatabase& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const ContentFile file =
            ContentFile::Parse(text.str(), std::filesystem::path(path).filename().string());
        out = LevelDatabase::FromJson(file.Root());
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace Tallowick
