#pragma once
#include "src/CorvoStudio/Frame/01_Base/04_FSM/IStateMachineOwner.h"

#include <memory>

namespace CorvoStudio::Frame::_01_Base {

class StateMachine;

// One state of a StateMachine. A concrete state has a parameterless constructor and
// overrides the hooks it needs; it keeps its fields between visits until the machine stops.
// States come from the plain-object pool and go back to it when let go.
class StateBase : public std::enable_shared_from_this<StateBase> {
public:
    virtual ~StateBase() = default;

    // Once, when the machine first uses this state; overrides call the base first.
    virtual void Init(IStateMachineOwner* owner, int stateType, StateMachine* _stateMachine);
    // When the machine stops and lets the state go: back into its pool. Overrides call the base.
    virtual void UnInit();
    // Each time the machine enters this state.
    virtual void Enter() {}
    // Each time the machine leaves this state.
    virtual void Exit() {}
    // Every frame while this is the current state, from the frame after it was entered.
    virtual void Update() {}
    // Every frame after all updates while this is the current state.
    virtual void LateUpdate() {}
    // Every fixed step while this is the current state.
    virtual void FixedUpdate() {}

    // The machine this state belongs to; null once it has been let go.
    StateMachine* stateMachine = nullptr;
};

} // namespace CorvoStudio::Frame::_01_Base
