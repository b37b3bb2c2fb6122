#pragma once
#include "src/CorvoStudio/Frame/01_Base/Handler.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace CorvoStudio::Frame::_01_Base {

// An ordered list of handlers. The same handler may stand in it more than once.
template <class... Args> class HandlerList {
public:
    void Add(Handler<Args...> handler) { handlers_.push_back(std::move(handler)); }

    // Takes out the last handler equal to this one; false when there is none.
    bool Remove(const Handler<Args...>& handler) {
        auto found = std::find(handlers_.rbegin(), handlers_.rend(), handler);
        if (found == handlers_.rend()) return false;
        handlers_.erase(std::next(found).base());
        return true;
    }

    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }

    // Drops the handlers whose target object was destroyed; returns how many went.
    size_t DropDead() {
        return std::erase_if(handlers_, [](const auto& handler) { return !handler.IsAlive(); });
    }

    // Calls every handler in order on a copy of the list taken now, so handlers may add or
    // remove handlers (the change applies from the next call) and may even free this list.
    // A handler whose target dies meanwhile is skipped. An exception from a handler skips
    // the rest and passes on to the caller.
    void Invoke(const Args&... args) const {
        const std::vector<Handler<Args...>> snapshot = handlers_;
        for (const auto& handler : snapshot)
            if (handler.IsAlive()) handler(args...);
    }

private:
    std::vector<Handler<Args...>> handlers_;
};

} // namespace CorvoStudio::Frame::_01_Base
