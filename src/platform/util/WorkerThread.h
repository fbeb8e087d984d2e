// For std::threads that call into SDL: SDL keeps per-thread state (its error text) and frees it only for
// threads it started itself.
#pragma once

namespace Platform {

// Lives for the thread's work; frees that state when it ends.
class WorkerThreadScope {
public:
    WorkerThreadScope() = default;
    ~WorkerThreadScope();
    WorkerThreadScope(const WorkerThreadScope&) = delete;
    WorkerThreadScope& operator=(const WorkerThreadScope&) = delete;
};

}  // namespace Platform
