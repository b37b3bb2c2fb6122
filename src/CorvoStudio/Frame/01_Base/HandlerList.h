#pragma once
#include "src/CorvoStudio/Frame/01_Base/Handler.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace CorvoStudio::Frame::_01_Base {

// An ordered list of handlers: by order (lower first), then by when they were added. The
// same handler may stand in it more than once.
template <class... Args> class HandlerList {
public:
    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    ~HandlerList() { Clear(); }

    // Returns an id that RemoveId takes out again, this entry and no other.
    int Add(Handler<Args...> handler, int order = 0) {
        auto after = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.order > order; });
        const int id = ++lastId_;
        entries_.insert(after, {std::move(handler), std::make_shared<bool>(false), order, id});
        return id;
    }

    bool RemoveId(int id) {
        auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.id == id; });
        if (found == entries_.end()) return false;
        *found->removed = true;
        entries_.erase(found);
        return true;
    }

    // Takes out the last handler equal to this one; false when there is none.
    bool Remove(const Handler<Args...>& handler) {
        auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                                  [&](const Entry& entry) { return entry.handler == handler; });
        if (found == entries_.rend()) return false;
        *found->removed = true;
        entries_.erase(std::next(found).base());
        return true;
    }

    void Clear() {
        for (Entry& entry : entries_) *entry.removed = true;
        entries_.clear();
    }
    bool Empty() const { return entries_.empty(); }

    // Drops the handlers whose target object was destroyed; returns how many went.
    size_t DropDead() {
        return std::erase_if(entries_, [](const Entry& entry) {
            if (entry.handler.IsAlive()) return false;
            *entry.removed = true;
            return true;
        });
    }

    // Calls every handler in order on a copy of the list taken now, so handlers may add or
    // remove handlers (the change applies from the next call) and may even free this list.
    // A handler whose target dies meanwhile is skipped. An exception from a handler skips
    // the rest and passes on to the caller.
    void Invoke(const Args&... args) const { Run(false, args...); }

    // The same, except that a handler removed by an earlier one of this call is skipped too:
    // for frame hooks, whose plain-object targets may be let go in the middle of a frame.
    void InvokeSkippingRemoved(const Args&... args) const { Run(true, args...); }

private:
    struct Entry {
        Handler<Args...> handler;
        // Set when the entry leaves the list; copies taken for a call see it.
        std::shared_ptr<bool> removed;
        int order = 0;
        int id = 0;
    };

    void Run(bool skipRemoved, const Args&... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot)
            if (!(skipRemoved && *entry.removed) && entry.handler.IsAlive()) entry.handler(args...);
    }

    std::vector<Entry> entries_;
    int lastId_ = 0;
};

} // namespace CorvoStudio::Frame::_01_Base
