#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Sdk {

// The background thread the local SDKs call back from, as real SDKs do: their listeners
// must hand every callback over to the main thread themselves. The main thread gives it a
// job and waits until the job has run, and delays are counted on the main thread in game
// time, so a scripted run sees the same callbacks on the same frames at any speed.
class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Main thread only: runs job on the worker and returns once it has run. A job must not
    // wait for the main thread.
    void Run(std::function<void()> job);
    // Main thread only: Run(job) once delaySeconds of game time have passed (at once for 0
    // or less), unless this worker is gone by then.
    void RunAfter(float delaySeconds, std::function<void()> job);

private:
    void Serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> jobs_;
    uint64_t posted_ = 0;
    uint64_t finished_ = 0;
    bool stopping_ = false;
    // Read and cleared on the main thread: delayed jobs find out whether the worker is still here.
    std::shared_ptr<WorkerThread*> self_ = std::make_shared<WorkerThread*>(this);
    std::thread thread_;
};

} // namespace Sdk
