/*
 * Queues file writes under one mutex and runs them in turn on a thread that Submit starts when
 * none exists. Run releases the mutex while a job works, so Wait checks busy_ as well as the
 * queue.
 */
#include "framework/save/SaveWriter.h"

namespace Tallowick {

void SaveWriter::Submit(const std::string& fileName, Work work) {
    std::unique_lock lock(mutex_);
    // A running job has already left queue_, so it is not replaced; the newer write waits behind
    // it.
    for (auto& job : queue_) {
        if (job.fileName == fileName) {
            job.work = std::move(work);
            return;
        }
    }
    queue_.push_back({fileName, std::move(work)});
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SaveWriter::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void SaveWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_one();
    // Joined without holding mutex_, which Run needs to drain the queue and leave.
    thread_.join();
    std::lock_guard lock(mutex_);
    thread_ = std::thread();
}

int SaveWriter::completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping with nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        job.work();
        lock.lock();
        busy_ = false;
        ++completed_;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace Tallowick
