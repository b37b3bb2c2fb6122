#pragma once
#include "engine/core/ObjectRef.h"

#include <algorithm>
#include <vector>

namespace Engine {

// The components of one type that are enabled and active, in the order they became so.
// Components add themselves in OnEnable and leave in OnDisable, so the renderer never
// walks the scene tree.
template <class T> class EnabledComponents {
public:
    static void Add(T* component) { List().push_back(component); }
    static void Remove(T* component) {
        auto& list = List();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Ref<T>& ref) { return ref.Get() == component || !ref; }),
                   list.end());
    }
    // The live ones; handles of components destroyed without OnDisable are dropped here.
    static const std::vector<Ref<T>>& Get() {
        auto& list = List();
        list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& ref) { return !ref; }),
                   list.end());
        return list;
    }

private:
    static std::vector<Ref<T>>& List() {
        static auto* list = new std::vector<Ref<T>>();
        return *list;
    }
};

} // namespace Engine
