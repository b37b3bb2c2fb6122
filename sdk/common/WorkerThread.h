#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace Sdk {

// One background thread that runs posted jobs when they fall due, in due order and, for
// equal times, in the order they were posted. This is the thread the local SDKs call back
// from, as real SDKs do. Jobs still waiting when it is destroyed are dropped.
class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Safe from any thread: job runs on the worker after delaySeconds of real time.
    void Post(float delaySeconds, std::function<void()> job);

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        uint64_t sequence;
        std::function<void()> run;
        bool operator>(const Job& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };

    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Job, std::vector<Job>, std::greater<>> jobs_;
    uint64_t nextSequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace Sdk
