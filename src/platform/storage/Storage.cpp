/*
 * Finds the folder for saved data and reads, replaces, renames and deletes whole files with POSIX
 * calls. Failures come back as a status or false, with an optional text built from errno or from
 * the check that failed. The folder path is the only shared state and has its own mutex; the file
 * calls take full paths and do not consult it.
 */
#include "platform/storage/Storage.h"

#include <filesystem>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace Platform {

namespace {
// Guards both variables below. The getter returns a copy, so no caller holds a reference to g_path
// outside the lock.
std::mutex g_pathMutex;
std::string g_path;
bool g_pathSet = false;

// Built by appending: g++ 12 warns falsely about `"literal" + std::string` at -O2.
std::string Quoted(const std::string& path) {
    std::string s;
    s.reserve(path.size() + 2);
    s.append(1, '"').append(path).append(1, '"');
    return s;
}

// Reads errno, so it must run before another call can change it.
void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

// "a.json" gives ".", "/a.json" gives "/" and "/x/a.json" gives "/x".
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

std::string Storage::PersistentDataPath() {
    std::lock_guard lock(g_pathMutex);
    // SDL is asked only once, and not at all if a path was set beforehand. If it has no answer,
    // the working directory is used.
    if (!g_pathSet) {
        std::string path = ".";
        if (char* pref = SDL_GetPrefPath("Tallowick", "Tallowick")) {
            path = pref;
            SDL_free(pref);
        }
        // The length test keeps a bare "/" from being trimmed to nothing.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        g_path = std::move(path);
        g_pathSet = true;
    }
    return g_path;
}

void Storage::SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::lock_guard lock(g_pathMutex);
    g_path = std::move(path);
    g_pathSet = true;
}

// Whatever the failure, out ends up empty, never partly filled. Missing leaves the error text
// untouched.
Storage::ReadStatus Storage::ReadFile(const std::string& path, std::vector<uint8_t>& out,
                                      std::string* error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Also the result when a folder along the path does not exist.
        if (errno == ENOENT) return ReadStatus::Missing;
        SetError(error, std::string("cannot open ").append(Quoted(path)));
        return ReadStatus::Failed;
    }
    struct stat st {};
    // A directory can be opened read-only, so the type needs checking. Asking the descriptor
    // rather than the path makes the answer apply to the file actually opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = Quoted(path) + " is not a regular file";
        ::close(fd);
        return ReadStatus::Failed;
    }
    // Checked before reserve, so an oversized file does not cause a huge allocation.
    if (static_cast<uint64_t>(st.st_size) > MAX_READ_BYTES) {
        if (error) *error = Quoted(path) + " is too large (" + std::to_string(st.st_size) + " bytes)";
        ::close(fd);
        return ReadStatus::Failed;
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    uint8_t buffer[16384];
    // Reads until 0 bytes come back instead of relying on st_size: 40000 bytes may arrive as
    // 16384, 16384 and 7232, then 0.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before any data arrived; it is simply repeated.
            if (errno == EINTR) continue;
            SetError(error, std::string("cannot read ").append(Quoted(path)));
            ::close(fd);
            out.clear();
            return ReadStatus::Failed;
        }
        // The file may have grown since fstat, so the limit is applied again to the bytes really
        // read.
        if (out.size() + static_cast<std::size_t>(n) > MAX_READ_BYTES) {
            if (error) *error = Quoted(path) + " is too large";
            ::close(fd);
            out.clear();
            return ReadStatus::Failed;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// Until the rename, a failure leaves the target as it was. The temporary name is fixed, so two
// writes to the same path must not overlap.
bool Storage::WriteFileAtomic(const std::string& path, std::span<const uint8_t> data, std::string* error) {
    // Placed beside the target because rename cannot cross file systems.
    const std::string temp = path + ".tmp";
    // A data folder named on the command line, or a fresh install, may not exist yet.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare file name has no parent folder, and nothing needs creating.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            SetError(error, std::string("cannot create the folder ").append(Quoted(folder.string())));
            return false;
        }
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, std::string("cannot create ").append(Quoted(temp)));
        return false;
    }
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, std::string("cannot write ").append(Quoted(temp)));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a crash could leave the final name pointing at data
    // that never reached the disk.
    if (::fsync(fd) != 0) {
        SetError(error, std::string("cannot sync ").append(Quoted(temp)));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Some file systems report a write error only on close, so the result counts here.
    if (::close(fd) != 0) {
        SetError(error, std::string("cannot close ").append(Quoted(temp)));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, std::string("cannot replace ").append(Quoted(path)));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a power cut could bring the old name back.
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new content is already in place, so failing to open the folder does not
    // fail the write.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Storage::IsRegularFile(const std::string& path) {
    if (path.empty() || path.back() == '/') return false;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Storage::RemoveFile(const std::string& path, std::string* error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    SetError(error, std::string("cannot delete ").append(Quoted(path)));
    return false;
}

// POSIX rename silently replaces an existing target; a caller that wants to keep it must pick a
// free name first, as KeyValueStore does.
bool Storage::RenameFile(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    SetError(error, std::string("cannot move ").append(Quoted(from)).append(" to ").append(Quoted(to)));
    return false;
}

}  // namespace Platform
