#pragma once
#include <functional>
#include <memory>

namespace Engine {

// Work the engine finishes over later frames (background loads). Routines poll it.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

    // Called by the engine as the work moves on.
    void Report(float progress) { progress_ = progress; }
    void Finish() {
        progress_ = 1.0f;
        done_ = true;
    }

private:
    float progress_ = 0.0f;
    bool done_ = false;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace Engine
