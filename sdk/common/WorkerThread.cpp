#include "sdk/common/WorkerThread.h"

#include <cmath>

namespace Sdk {

WorkerThread::WorkerThread() : thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::Post(float delaySeconds, std::function<void()> job) {
    const float seconds = std::isfinite(delaySeconds) && delaySeconds > 0.0f ? delaySeconds : 0.0f;
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(seconds));
    {
        std::lock_guard lock(mutex_);
        jobs_.push(Job{due, nextSequence_++, std::move(job)});
    }
    wake_.notify_all();
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // A copy: the queue may grow (and move its jobs) while the lock is released.
        const Clock::time_point due = jobs_.top().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> run = jobs_.top().run;
        jobs_.pop();
        lock.unlock();
        run();
        lock.lock();
    }
}

} // namespace Sdk
