/*
 * Keeps settings in one in-memory map that mirrors a JSON file. The first access loads the file,
 * reads are then served from memory, and each set or effective delete writes the whole map back
 * through Storage. All of it lives in one file-level state without a lock, so callers have to stay
 * on one thread.
 */
#include "platform/storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include "platform/storage/Storage.h"
#include "platform/util/Log.h"

namespace Platform {

namespace {

struct State {
    std::string path;
    std::string keptAside;
    std::map<std::string, std::variant<int, std::string>> values;
    // Means a load was attempted, not that a file was found.
    bool loaded = false;
};
State s;

void EnsureLoaded() {
    if (!s.loaded) KeyValueStore::Load();
}

// A file we cannot read is moved aside rather than overwritten, so whatever it held can still be looked at.
void KeepAside(const std::string& why) {
    // Tries settings.json.corrupt, then .corrupt-1, .corrupt-2 and so on, so files kept earlier
    // are not replaced by the rename.
    std::string target = s.path + ".corrupt";
    for (int i = 1; Storage::IsRegularFile(target); ++i) target = s.path + ".corrupt-" + std::to_string(i);
    std::string error;
    if (Storage::RenameFile(s.path, target, &error)) {
        s.keptAside = target;
        Log::Error("[Settings]: {} is unreadable ({}); kept as {}", s.path, why, target);
    } else {
        Log::Error("[Settings]: {} is unreadable ({}) and could not be moved aside: {}", s.path, why, error);
    }
}

}  // namespace

// Drops whatever was in memory first. A missing or unreadable file leaves an empty store that
// still writes to the same path.
void KeyValueStore::Load(const std::string& path) {
    s = State{};
    // Set before the early returns, or each later access would load again and wipe values set
    // since.
    s.loaded = true;
    s.path = path.empty() ? Storage::PersistentDataPath() + "/" + FILE_NAME : path;
    std::vector<uint8_t> bytes;
    std::string error;
    const auto status = Storage::ReadFile(s.path, bytes, &error);
    if (status == Storage::ReadStatus::Missing) return;
    if (status == Storage::ReadStatus::Failed) {
        KeepAside(error);
        return;
    }
    // With exceptions off, malformed text yields a discarded value, which is not an object either,
    // so the check below catches both cases.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object()) {
        KeepAside("not a JSON object");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // The range is tested before narrowing to int: 3000000000 exceeds INT32_MAX and is
        // ignored. A skipped key is not in memory, so the next write leaves it out of the file.
        if (value.is_number_integer() && value.get<long long>() >= INT32_MIN && value.get<long long>() <= INT32_MAX)
            s.values[key] = value.get<int>();
        else if (value.is_string())
            s.values[key] = value.get<std::string>();
        else
            Log::Warning("[Settings]: key '{}' in {} holds neither a whole number nor a text; ignored", key, s.path);
    }
}

// Also forgets the path, so the next access loads from the default location.
void KeyValueStore::Reset() { s = State{}; }

const std::string& KeyValueStore::FilePath() {
    EnsureLoaded();
    return s.path;
}

// Does not trigger a load, so it is empty until one has moved a file aside.
const std::string& KeyValueStore::KeptAsidePath() { return s.keptAside; }

// A key that holds a string gives the fallback, just like a missing key; nothing is converted.
int KeyValueStore::GetInt(const std::string& key, int fallback) {
    EnsureLoaded();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

// Replaces the old value even if it was a string.
void KeyValueStore::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    s.values[key] = value;
    Write();
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) {
    EnsureLoaded();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void KeyValueStore::SetString(const std::string& key, std::string value) {
    EnsureLoaded();
    s.values[key] = std::move(value);
    Write();
}

bool KeyValueStore::HasKey(const std::string& key) {
    EnsureLoaded();
    return s.values.count(key) != 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    EnsureLoaded();
    // Deleting an absent key does not touch the disk.
    if (s.values.erase(key)) Write();
}

// Needs s.path, so callers run EnsureLoaded first.
bool KeyValueStore::Write() {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : s.values)
        std::visit([&json, &key](const auto& v) { json[key] = v; }, value);
    const std::string text = json.dump(2) + "\n";
    std::string error;
    if (Storage::WriteFileAtomic(s.path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &error))
        return true;
    // The values stay in memory and go out with the next change.
    Log::Error("[Settings]: could not write {}: {}", s.path, error);
    return false;
}

}  // namespace Platform
