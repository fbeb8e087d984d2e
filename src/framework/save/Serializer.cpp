/*
 * Maps file names to paths under the cached data directory and moves whole saves between memory
 * and disk. Reading goes from bytes through SaveFileCodec::Decode to GlobalSave::FromImage;
 * writing encodes a SaveImage and replaces the file. The cached path is shared between threads
 * under g_mutex, and the first request for it fills the cache if Init has not run.
 */
#include "framework/save/Serializer.h"

#include <mutex>

#include "framework/save/NrbfFormat.h"
#include "framework/save/SaveFileCodec.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {
std::mutex g_mutex;  // the write thread reads the path too
std::string g_path;
bool g_cached = false;
}  // namespace

void Serializer::Init() {
    std::string path = Platform::Storage::PersistentDataPath();
    std::lock_guard lock(g_mutex);
    g_path = std::move(path);
    g_cached = true;
}

std::string Serializer::PersistentDataPath() {
    {
        // The inner scope releases the lock before Init takes it again; std::mutex is not
        // recursive, so holding it across that call would deadlock.
        std::lock_guard lock(g_mutex);
        if (g_cached) return g_path;
    }
    Init();
    std::lock_guard lock(g_mutex);
    return g_path;
}

// The result is never null. A missing and an unreadable file both give an empty save, so a caller
// that must tell them apart, for example before overwriting the file, needs outcome.
std::unique_ptr<GlobalSave> Serializer::Deserialize(const std::string& fileName, bool logIfFileNotExists,
                                                    ReadOutcome* outcome) {
    const std::string path = PathAtPDP(fileName);
    std::vector<uint8_t> bytes;
    std::string error;
    const auto status = Platform::Storage::ReadFile(path, bytes, &error);
    if (status == Platform::Storage::ReadStatus::Missing) {
        if (logIfFileNotExists) Platform::Log::Warning("File at path : \"{}\" does not exist.", path);
        if (outcome) *outcome = ReadOutcome::Missing;
        return std::make_unique<GlobalSave>();
    }
    if (status == Platform::Storage::ReadStatus::Failed) {
        Platform::Log::Error("[Save Controller]: The save file could not be read: {}", error);
        if (outcome) *outcome = ReadOutcome::Unreadable;
        return std::make_unique<GlobalSave>();
    }
    try {
        auto save = GlobalSave::FromImage(SaveFileCodec::Decode(bytes));
        // Set only after both decoding steps have succeeded, since either may throw.
        if (outcome) *outcome = ReadOutcome::Loaded;
        return save;
    } catch (const Nrbf::Error& e) {
        Platform::Log::Error("[Save Controller]: The save file \"{}\" is damaged {}", path, e.what());
    } catch (const std::exception& e) {
        Platform::Log::Error("[Save Controller]: The save file \"{}\" could not be decoded: {}", path,
                             e.what());
    }
    // Both handlers end here, so a damaged file is reported as Unreadable, not Missing.
    if (outcome) *outcome = ReadOutcome::Unreadable;
    return std::make_unique<GlobalSave>();
}

bool Serializer::Serialize(const SaveImage& image, const std::string& fileName) {
    const std::string path = PathAtPDP(fileName);
    // Encoding finishes before the file is touched, so an exception here leaves the old save in
    // place.
    const std::vector<uint8_t> bytes = SaveFileCodec::Encode(image);
    std::string error;
    if (Platform::Storage::WriteFileAtomic(path, bytes, &error)) return true;
    Platform::Log::Error("[Save Controller]: The save file could not be written: {}", error);
    return false;
}

bool Serializer::FileExistsAtPDP(const std::string& fileName) {
    return FileExistsAtPath(PathAtPDP(fileName));
}

bool Serializer::FileExistsAtPath(const std::string& absolutePath) {
    return Platform::Storage::IsRegularFile(absolutePath);
}

bool Serializer::FileExistsAtPath(const std::string& directoryPath, const std::string& fileName) {
    return FileExistsAtPath(Join(directoryPath, fileName));
}

void Serializer::DeleteFileAtPDP(const std::string& fileName) {
    DeleteFileAtPath(PathAtPDP(fileName));
}

void Serializer::DeleteFileAtPath(const std::string& absolutePath) {
    std::string error;
    // A failed removal is only logged; callers get no result to test.
    if (!Platform::Storage::RemoveFile(absolutePath, &error))
        Platform::Log::Error("[Save Controller]: {}", error);
}

void Serializer::DeleteFileAtPath(const std::string& directoryPath, const std::string& fileName) {
    DeleteFileAtPath(Join(directoryPath, fileName));
}

}  // namespace Tallowick
