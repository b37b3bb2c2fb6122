#pragma once

namespace CorvoStudio::Frame::_01_Base {

// Whatever owns a StateMachine; each state receives it when it is made.
class IStateMachineOwner {
public:
    virtual ~IStateMachineOwner() = default;
};

} // namespace CorvoStudio::Frame::_01_Base
