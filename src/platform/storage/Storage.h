// The per-application persistent data directory and whole-file access to it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class Storage {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    // The directory for saved data, without a trailing "/". Defaults to the platform's per-user
    // application directory; tests and tools point it elsewhere.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Files larger than this are refused: nothing the game stores comes close.
    static constexpr std::size_t MAX_READ_BYTES = 64u << 20;
    static ReadStatus ReadFile(const std::string& path, std::vector<uint8_t>& out,
                               std::string* error = nullptr);
    // Replaces the file so that a crash at any moment leaves either the old or the new content:
    // a temporary file beside it is written, synced and renamed over it.
    static bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> data,
                                std::string* error = nullptr);
    static bool IsRegularFile(const std::string& path);
    // A missing file is not an error.
    static bool RemoveFile(const std::string& path, std::string* error = nullptr);
    static bool RenameFile(const std::string& from, const std::string& to, std::string* error = nullptr);
};

}  // namespace Platform
