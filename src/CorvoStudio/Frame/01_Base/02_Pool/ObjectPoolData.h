#pragma once
#include <deque>
#include <memory>

namespace CorvoStudio::Frame::_01_Base {

// One plain-object pool: waiting objects of one run-time type, oldest first.
class ObjectPoolData {
public:
    explicit ObjectPoolData(std::shared_ptr<void> obj) { PushObj(std::move(obj)); }

    void PushObj(std::shared_ptr<void> obj) { poolQueue.push_back(std::move(obj)); }
    // The oldest waiting object, or null when none waits.
    std::shared_ptr<void> GetObj() {
        if (poolQueue.empty()) return nullptr;
        std::shared_ptr<void> obj = std::move(poolQueue.front());
        poolQueue.pop_front();
        return obj;
    }

    std::deque<std::shared_ptr<void>> poolQueue;
};

} // namespace CorvoStudio::Frame::_01_Base
