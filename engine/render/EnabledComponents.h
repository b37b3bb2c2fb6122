#pragma once
#include "engine/core/ObjectRef.h"

#include <unordered_map>
#include <vector>

namespace Engine {

// The components of one type that are enabled and active, in the order they became so.
// Components add themselves in OnEnable and leave in OnDisable, so the renderer never
// walks the scene tree. A component that leaves leaves a gap, closed at the next Get or once
// half the list is gaps: switching many components off costs no walk of the list each.
template <class T> class EnabledComponents {
public:
    static void Add(T* component) {
        State& state = S();
        // A key can outlive its component when that was destroyed without OnDisable.
        auto [found, added] = state.slotOf.try_emplace(component, state.list.size());
        if (!added) {
            if (state.list[found->second].Get() == component) return; // listed already
            found->second = state.list.size();
        }
        state.list.emplace_back(component);
    }
    static void Remove(T* component) {
        State& state = S();
        const auto found = state.slotOf.find(component);
        if (found == state.slotOf.end()) return;
        state.list[found->second] = nullptr;
        state.slotOf.erase(found);
        if (++state.gaps * 2 > state.list.size()) CloseGaps(state);
    }
    // The live ones; handles of components destroyed without OnDisable are dropped here.
    static const std::vector<Ref<T>>& Get() {
        State& state = S();
        CloseGaps(state);
        return state.list;
    }

private:
    struct State {
        std::vector<Ref<T>> list;
        std::unordered_map<const T*, size_t> slotOf; // where each listed component stands
        size_t gaps = 0;
    };
    static State& S() {
        static auto* state = new State();
        return *state;
    }
    static void CloseGaps(State& state) {
        const size_t before = state.list.size();
        std::erase_if(state.list, [](const Ref<T>& ref) { return !ref; });
        state.gaps = 0;
        if (state.list.size() == before) return;
        state.slotOf.clear();
        for (size_t slot = 0; slot < state.list.size(); ++slot) state.slotOf.emplace(state.list[slot].Get(), slot);
    }
};

} // namespace Engine
