/*
 * Ties a state to its machine and, on release, cuts that link before the state enters the pool.
 */
#include "src/CorvoStudio/Frame/01_Base/04_FSM/StateBase.h"

#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

namespace CorvoStudio::Frame::_01_Base {

void StateBase::Init(IStateMachineOwner*, int, StateMachine* _stateMachine) {
    stateMachine = _stateMachine;
}

void StateBase::UnInit() {
    stateMachine = nullptr;
    // The lock gives null when no shared pointer owns the state, which is then only detached.
    if (std::shared_ptr<StateBase> self = weak_from_this().lock()) Tools::CorvoExtention::ObjectPushPool(std::move(self));
}

} // namespace CorvoStudio::Frame::_01_Base
