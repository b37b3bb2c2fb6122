#pragma once
#include <cstddef>
#include <deque>

namespace Engine {

// A reusable T (a list a pass fills) for functions that may run again from inside themselves,
// through a hook: each lease held at once gets its own T, kept with its capacity for the next
// lease at that depth. Main thread only.
template <class T>
class ScratchLease {
public:
    ScratchLease() {
        auto& pool = Pool();
        if (depth_ == pool.size()) pool.emplace_back();
        scratch_ = &pool[depth_++];
    }
    ~ScratchLease() { --depth_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    T& operator*() const { return *scratch_; }
    T* operator->() const { return scratch_; }

private:
    // Never freed: a pass may run while statics are torn down.
    static std::deque<T>& Pool() {
        static auto* pool = new std::deque<T>();
        return *pool;
    }
    static inline size_t depth_ = 0;
    T* scratch_;
};

} // namespace Engine
