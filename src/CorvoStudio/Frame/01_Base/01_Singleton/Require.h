#pragma once
#include "engine/core/Log.h"

#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_01_Base {

// The published manager a component needs, looked up once where the component starts (Awake,
// Start or Init), not at every use: with none published it logs "<who>: no <T>; <without>"
// once, as an error, and returns null, and the component keeps that null and stays inert.
//   events_ = Require<EventManager>("HexSpawner", "slots and the confirm panel are not heard");
template <class T> T* Require(std::string_view who, std::string_view without) {
    T* found = T::Instance();
    if (!found)
        Engine::Log::Error(std::string(who) + ": no " + std::string(T::kTypeName) + "; " + std::string(without));
    return found;
}

} // namespace CorvoStudio::Frame::_01_Base
