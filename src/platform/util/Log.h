// The engine's log: information, warning and error lines, with a hook that tests use to capture them.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);
    // Lines below this level are not printed (they still reach capture hooks).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool on);
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    using HeldLines = std::vector<std::pair<LogLevel, std::string>>;
    // Lines this thread writes go into `into` instead, until called with nullptr: work moved off the main
    // thread hands them back to be written where that work used to run, in their order.
    static void HoldThisThread(HeldLines* into);
};

// Records every line while it lives; tests assert on the exact texts.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    std::vector<Line> lines_;
    mutable std::mutex mutex_;
    int id_;
    bool quiet_;
};

}  // namespace Platform
