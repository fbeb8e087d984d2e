/*
 * Sends each log line to the console and the registered sinks, or only to a buffer while the
 * writing thread is held. Settings and sinks share one mutex-guarded state. LogCapture is itself a
 * sink, registered for as long as it lives, and a quiet one also silences the console.
 */
#include "platform/util/Log.h"

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    // A count, not a flag: with nested quiet captures, the console comes back only when the last
    // one ends.
    int quietDepth = 0;
    bool consoleEnabled = true;
};
// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}
// Per thread, so holding one thread leaves the others' output alone. The buffer is not owned and
// must outlive the hold.
thread_local Log::HeldLines* held = nullptr;
}  // namespace

void Log::HoldThisThread(HeldLines* into) {
    held = into;
}

void Log::Write(LogLevel level, std::string_view message) {
    // Held lines skip the level filter and the sinks; those apply when the lines are written
    // again.
    if (held) {
        held->emplace_back(level, std::string(message));
        return;
    }
    auto& st = State();
    std::vector<std::pair<int, Sink>> sinks;
    bool print;
    {
        // The save writer logs from its thread, so the sink list is guarded.
        std::lock_guard lock(st.mutex);
        // Sinks run from this copy after the lock is released, so a sink may log or call AddSink
        // and RemoveSink without deadlocking on the mutex.
        sinks = st.sinks;
        print = st.consoleEnabled && st.quietDepth == 0 && level >= st.consoleLevel;
    }
    if (print) {
        // Indexed by the level's number, so the order must match LogLevel.
        static const char* const prefix[] = {"", "Warning: ", "Error: "};
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "%s%.*s\n", prefix[static_cast<int>(level)], static_cast<int>(message.size()),
                     message.data());
        std::fflush(out);
    }
    for (auto& [id, sink] : sinks)
        sink(level, message);
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = on;
}

int Log::AddSink(Sink sink) {
    auto& st = State();
    std::lock_guard lock(st.mutex);
    st.sinks.emplace_back(st.nextId, std::move(sink));
    return st.nextId++;
}

void Log::RemoveSink(int id) {
    auto& st = State();
    std::lock_guard lock(st.mutex);
    std::erase_if(st.sinks, [id](auto& p) { return p.first == id; });
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    // The sink keeps a pointer to this object, which therefore must stay at one address.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
    if (quiet_) {
        std::lock_guard lock(State().mutex);
        ++State().quietDepth;
    }
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
    if (quiet_) {
        std::lock_guard lock(State().mutex);
        --State().quietDepth;
    }
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        n += l.level == level;
    return n;
}

}  // namespace Platform
