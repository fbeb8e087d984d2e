// The write thread: runs file writes one after another, off the main thread. A write still waiting
// when a newer one for the same file arrives is dropped, since the newer one holds all of it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Tallowick {

class SaveWriter {
public:
    using Work = std::function<void()>;

    SaveWriter() = default;
    ~SaveWriter() { Stop(); }
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void Submit(const std::string& fileName, Work work);
    // Returns once every submitted write has finished.
    void Wait();
    // Finishes the queued writes and ends the thread; a later Submit starts a new one.
    void Stop();
    // Writes started so far (dropped ones excluded); for tests and measurements.
    int completed() const;

private:
    struct Job {
        std::string fileName;
        Work work;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::thread thread_;
    bool busy_ = false;
    bool stopping_ = false;
    int completed_ = 0;
};

}  // namespace Tallowick
