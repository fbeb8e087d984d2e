// The save file layer: names are relative to the cached persistent data directory.
#pragma once

#include <memory>
#include <string>

#include "framework/save/GlobalSave.h"
#include "framework/save/SaveImage.h"

namespace Tallowick {

class Serializer {
public:
    enum class ReadOutcome { Loaded, Missing, Unreadable };

    // Caches the persistent data directory; later changes of the platform setting are not seen.
    static void Init();
    static std::string PersistentDataPath();
    static std::string PathAtPDP(const std::string& fileName) { return Join(PersistentDataPath(), fileName); }
    static std::string Join(const std::string& first, const std::string& second) {
        return first + "/" + second;
    }

    // A file that cannot be decoded logs the reason and gives an empty save.
    static std::unique_ptr<GlobalSave> Deserialize(const std::string& fileName, bool logIfFileNotExists,
                                                   ReadOutcome* outcome = nullptr);
    // Replaces the file atomically. A failure is logged and reported.
    static bool Serialize(const SaveImage& image, const std::string& fileName);

    static bool FileExistsAtPDP(const std::string& fileName);
    static bool FileExistsAtPath(const std::string& absolutePath);
    static bool FileExistsAtPath(const std::string& directoryPath, const std::string& fileName);
    static void DeleteFileAtPDP(const std::string& fileName);
    static void DeleteFileAtPath(const std::string& absolutePath);
    static void DeleteFileAtPath(const std::string& directoryPath, const std::string& fileName);
};

}  // namespace Tallowick
