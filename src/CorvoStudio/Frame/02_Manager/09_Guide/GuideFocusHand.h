#pragma once
#include "engine/core/Behaviour.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Marks a tutorial step's pointing hand; its bobbing is the hand's own animator.
class GuideFocusHand final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "GuideFocusHand";
};

} // namespace CorvoStudio::Frame::_02_Manager
