#include "src/CorvoStudio/Frame/01_Base/04_FSM/StateBase.h"

namespace CorvoStudio::Frame::_01_Base {

void StateBase::Init(IStateMachineOwner*, int, StateMachine* _stateMachine) {
    stateMachine = _stateMachine;
}

void StateBase::UnInit() {
    stateMachine = nullptr;
}

} // namespace CorvoStudio::Frame::_01_Base
