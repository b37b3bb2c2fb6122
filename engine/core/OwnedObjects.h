#pragma once
#include "engine/core/GameObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

// Takes object out of a list of owned children or roots; null when it is not there. Searches
// from the back: objects mostly leave newest first (a board cleared last child first, a fresh
// copy leaving the end of the template store), so a large list is not walked each time.
inline std::unique_ptr<GameObject> TakeOwned(std::vector<std::unique_ptr<GameObject>>& list, const GameObject* object) {
    auto found = std::find_if(list.rbegin(), list.rend(), [&](const auto& owned) { return owned.get() == object; });
    if (found == list.rend()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*found);
    list.erase(std::next(found).base());
    return owned;
}

} // namespace Engine
