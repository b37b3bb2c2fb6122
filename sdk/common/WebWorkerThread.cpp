// The browser build has no threads (the page would need cross-origin isolation for them): a
// job runs on the calling thread. The main thread waits for every job anyway, so callbacks
// reach the listeners in the same order and on the same frames as from a real worker.
#include "sdk/common/WorkerThread.h"

#include "engine/run/Scheduler.h"

#include <cmath>

namespace Sdk {

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() {
    *self_ = nullptr;
}

void WorkerThread::Run(std::function<void()> job) {
    job();
}

void WorkerThread::RunAfter(float delaySeconds, std::function<void()> job) {
    if (!std::isfinite(delaySeconds) || delaySeconds <= 0.0f) return Run(std::move(job));
    Engine::Scheduler::Invoke(nullptr, delaySeconds, [self = self_, job = std::move(job)]() mutable {
        if (*self) (*self)->Run(std::move(job));
    });
}

void WorkerThread::Serve() {}

} // namespace Sdk
