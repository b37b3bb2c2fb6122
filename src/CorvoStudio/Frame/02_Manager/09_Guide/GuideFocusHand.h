#pragma once
#include "engine/core/Behaviour.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Marks a tutorial step's pointing hand; it has no behaviour of its own.
class GuideFocusHand final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "GuideFocusHand";
};

} // namespace CorvoStudio::Frame::_02_Manager
