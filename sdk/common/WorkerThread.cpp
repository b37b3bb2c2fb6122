#include "sdk/common/WorkerThread.h"

#include "engine/run/Scheduler.h"

#include <cmath>

namespace Sdk {

WorkerThread::WorkerThread() : thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    *self_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void WorkerThread::PostAfter(float delaySeconds, std::function<void()> job) {
    if (!std::isfinite(delaySeconds) || delaySeconds <= 0.0f) return Post(std::move(job));
    Engine::Scheduler::Invoke(nullptr, delaySeconds, [self = self_, job = std::move(job)]() mutable {
        if (*self) (*self)->Post(std::move(job));
    });
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace Sdk
