#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A growable array kept in pages of 2^PageBits elements. Growing never moves or copies an
// element and holds at most one page beyond the elements in use, where a std::vector holds up
// to twice its elements (three times while it grows): the shape for tables indexed by a slot
// that grow with the board. Elements past size() stay constructed until the page goes.
template <class T, unsigned PageBits = 12>
class PagedVector {
public:
    static constexpr size_t kPageSize = size_t{1} << PageBits;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](size_t index) { return pages_[index >> PageBits][index & kIndexMask]; }
    const T& operator[](size_t index) const { return pages_[index >> PageBits][index & kIndexMask]; }
    T& back() { return (*this)[size_ - 1]; }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == pages_.size() * kPageSize) pages_.push_back(std::make_unique<T[]>(kPageSize));
        T& added = (*this)[size_++];
        added = T{std::forward<Args>(args)...};
        return added;
    }
    void push_back(T value) { emplace_back(std::move(value)); }

    // Grows with value-initialised elements, or shrinks, freeing the pages no longer used.
    void resize(size_t count) {
        while (size_ < count) emplace_back();
        size_ = count;
        pages_.resize((count + kPageSize - 1) / kPageSize);
    }
    void clear() { resize(0); }

private:
    static constexpr size_t kIndexMask = kPageSize - 1;
    std::vector<std::unique_ptr<T[]>> pages_;
    size_t size_ = 0;
};

} // namespace Engine
