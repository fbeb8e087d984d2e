// The platform's key-value settings store: a few integers, floats and strings kept in one small JSON file in
// the data folder. Every change rewrites the file atomically; an unreadable file is kept aside and replaced.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

class KeyValueStore {
public:
    static constexpr const char* FILE_NAME = "settings.json";

    // Reads the file under the data folder (or the given path); missing means empty.
    static void Load(const std::string& path = {});
    static void Reset();  // forgets everything in memory (tests), leaves the file alone
    static const std::string& FilePath();

    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static void SetString(const std::string& key, std::string value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Where the last unreadable file was moved, if any.
    static const std::string& KeptAsidePath();

private:
    using Value = std::variant<int, std::string>;
    static bool Write();
};

}  // namespace Platform
