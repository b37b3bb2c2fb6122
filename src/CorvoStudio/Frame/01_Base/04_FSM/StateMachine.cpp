/*
 * Handles the teardown of a state machine and the frame hooks of its current state. ChangeState()
 * hooks a state after entering it, and Stop() or the destructor takes the same hooks off again.
 */
#include "src/CorvoStudio/Frame/01_Base/04_FSM/StateMachine.h"

#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

namespace CorvoStudio::Frame::_01_Base {

using Tools::CorvoExtention;

StateMachine::~StateMachine() {
    if (currStateObj) Unhook(*currStateObj);
}

void StateMachine::Stop() {
    if (currStateObj) {
        // Exit() runs while the state is still current and hooked, the same order as in
        // ChangeState().
        currStateObj->Exit();
        Unhook(*currStateObj);
    }
    // Cleared before any UnInit(), so an override that looks at the machine finds no current
    // state.
    CurrStatType = -1;
    currStateObj = nullptr;
    // UnInit may reach this machine again (a state's override); work on what stood here.
    std::map<int, std::shared_ptr<StateBase>> letGo;
    letGo.swap(stateDic);
    for (auto& [stateType, state] : letGo)
        state->UnInit();
}

void StateMachine::Destroy() {
    Stop();
    owner = nullptr;
    if (std::shared_ptr<StateMachine> self = weak_from_this().lock()) CorvoExtention::ObjectPushPool(std::move(self));
}

void StateMachine::Hook(StateBase& state) {
    CorvoExtention::AddUpdate(Bind<&StateBase::Update>(&state));
    CorvoExtention::AddLateUpdate(Bind<&StateBase::LateUpdate>(&state));
    CorvoExtention::AddFixedUpdate(Bind<&StateBase::FixedUpdate>(&state));
}

void StateMachine::Unhook(StateBase& state) {
    // Each removal binds the same method and state as its counterpart in Hook(), so the two lists
    // must change together.
    CorvoExtention::RemoveUpdate(Bind<&StateBase::Update>(&state));
    CorvoExtention::RemoveLateUpdate(Bind<&StateBase::LateUpdate>(&state));
    CorvoExtention::RemoveFixedUpdate(Bind<&StateBase::FixedUpdate>(&state));
}

} // namespace CorvoStudio::Frame::_01_Base
