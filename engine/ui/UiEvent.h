#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Listeners of one UI event, added and removed by id. Invoke survives its listeners: it
// walks a copy, so a listener may add or remove listeners (a removed one is not called
// later in the same Invoke, an added one only from the next).
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Ids start at 1; 0 is never returned.
    int AddListener(Listener listener) {
        const int id = nextId_++;
        listeners_.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
        return id;
    }
    // False when no listener has that id.
    bool RemoveListener(int id) {
        return std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; }) > 0;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot) {
            const bool stillAdded = std::any_of(listeners_.begin(), listeners_.end(),
                                                [id = id](const auto& entry) { return entry.first == id; });
            if (stillAdded && *listener) (*listener)(args...);
        }
    }

private:
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_;
    int nextId_ = 1;
};

} // namespace Engine
