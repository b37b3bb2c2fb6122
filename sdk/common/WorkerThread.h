#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Sdk {

// One background thread that runs posted jobs in the order they were posted: the thread the
// local SDKs call back from, as real SDKs do. Delays are counted on the main thread in game
// time, so a scripted run sees the same order of events at any speed. Jobs still waiting when
// it is destroyed are dropped.
class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Safe from any thread: job runs on the worker soon.
    void Post(std::function<void()> job);
    // Main thread only: job runs on the worker once delaySeconds of game time have passed
    // (at once for 0 or less), unless this worker is gone by then.
    void PostAfter(float delaySeconds, std::function<void()> job);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    // Read and cleared on the main thread: delayed posts find out whether the worker is still here.
    std::shared_ptr<WorkerThread*> self_ = std::make_shared<WorkerThread*>(this);
    std::thread thread_;
};

} // namespace Sdk
