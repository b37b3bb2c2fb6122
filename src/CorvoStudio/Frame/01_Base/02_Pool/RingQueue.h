#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace CorvoStudio::Frame::_01_Base {

// A first-in, first-out queue on one ring of slots that keeps its room: once it has held n
// items, queueing up to n again takes no memory from the heap (a deque used as a queue takes a
// new block every few dozen items, forever).
template <class T> class RingQueue {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

    T& front() { return slots_[head_]; }
    const T& front() const { return slots_[head_]; }

    template <class... Args> void emplace_back(Args&&... args) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = T(std::forward<Args>(args)...);
        ++count_;
    }
    void push_back(T value) { emplace_back(std::move(value)); }

    void pop_front() {
        slots_[head_] = T();
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }

private:
    void Grow() {
        std::vector<T> larger(slots_.empty() ? 8 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) larger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(larger);
        head_ = 0;
    }

    std::vector<T> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

} // namespace CorvoStudio::Frame::_01_Base
