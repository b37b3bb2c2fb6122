/*
 * Passes jobs through one locked queue to a single thread, while the caller blocks until its own
 * job has been counted as finished.
 */
#include "sdk/common/WorkerThread.h"

#include "engine/run/Scheduler.h"

#include <cmath>

namespace Sdk {

// thread_ is the last member, so the queue, lock and counters exist before Serve() touches them.
WorkerThread::WorkerThread() : thread_([this] { Serve(); }) {}

WorkerThread::~WorkerThread() {
    *self_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::Run(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    jobs_.push_back(std::move(job));
    const uint64_t ticket = ++posted_;
    wake_.notify_all();
    // Jobs finish in queue order, so the third job posted is done once finished_ reaches 3.
    done_.wait(lock, [this, ticket] { return finished_ >= ticket; });
}

void WorkerThread::RunAfter(float delaySeconds, std::function<void()> job) {
    if (!std::isfinite(delaySeconds) || delaySeconds <= 0.0f) return Run(std::move(job));
    // The delayed call holds a copy of self_ rather than this, so it can still look after the
    // worker is destroyed.
    Engine::Scheduler::Invoke(nullptr, delaySeconds, [self = self_, job = std::move(job)]() mutable {
        if (*self) (*self)->Run(std::move(job));
    });
}

void WorkerThread::Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return; // stopping, with nothing left to run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
}

} // namespace Sdk
