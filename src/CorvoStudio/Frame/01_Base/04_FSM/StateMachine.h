#pragma once
#include "src/CorvoStudio/Frame/01_Base/04_FSM/IStateMachineOwner.h"
#include "src/CorvoStudio/Frame/01_Base/04_FSM/StateBase.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"

#include <map>
#include <memory>
#include <type_traits>

namespace CorvoStudio::Frame::_01_Base {

// A finite-state machine for plain objects. States are numbered; each is taken from the
// plain-object pool on its first use, kept (with its fields) until Stop(), reused on every
// later visit, and returned to the pool by Stop(). The current state's Update, LateUpdate
// and FixedUpdate run through MonoManager's frame hooks. A machine comes from the pool too
// (PoolManager::GetObject<StateMachine>()) and Destroy() returns it.
class StateMachine : public std::enable_shared_from_this<StateMachine> {
public:
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    // Unhooks the current state so the frame hooks never reach a freed state; no Exit().
    ~StateMachine();

    void Init(IStateMachineOwner* _owner) { owner = _owner; }

    // Leaves the current state and enters state newStateType, made as a T on its first use
    // (an existing state of that number is used whatever its class). False, and nothing
    // happens, when newStateType is already current and reCurrstate is false; with
    // reCurrstate the current state is left and entered again. An exception from Exit() or
    // Enter() passes to the caller, with the machine as far as it got.
    template <class T> bool ChangeState(int newStateType, bool reCurrstate = false);

    // Leaves the current state and lets every state go (UnInit: back to its pool). A state
    // let go during a frame gets no further call in that frame.
    void Stop();
    // Stop(), then forgets the owner and returns the machine to its pool (when it came
    // from one); it is idle and may be given a new owner.
    void Destroy();

    // The number of the current state; -1 while there is none.
    int CurrStatType = -1;
    StateBase* currStateObj = nullptr;
    IStateMachineOwner* owner = nullptr;
    // Every state made since the last Stop(), by number.
    std::map<int, std::shared_ptr<StateBase>> stateDic;

private:
    template <class T> StateBase* GetState(int stateType);
    static void Hook(StateBase& state);
    static void Unhook(StateBase& state);
};

template <class T> bool StateMachine::ChangeState(int newStateType, bool reCurrstate) {
    static_assert(std::is_base_of_v<StateBase, T>, "states derive from StateBase");
    if (!reCurrstate && newStateType == CurrStatType) return false;
    if (currStateObj) {
        currStateObj->Exit();
        Unhook(*currStateObj);
    }
    StateBase* state = GetState<T>(newStateType);
    currStateObj = state;
    CurrStatType = newStateType;
    state->Enter();
    Hook(*state);
    return true;
}

template <class T> StateBase* StateMachine::GetState(int stateType) {
    if (auto found = stateDic.find(stateType); found != stateDic.end()) return found->second.get();
    auto* pools = _02_Manager::PoolManager::Instance();
    std::shared_ptr<StateBase> state = pools ? pools->GetObject<T>() : std::make_shared<T>();
    state->Init(owner, stateType, this);
    return stateDic.emplace(stateType, std::move(state)).first->second.get();
}

} // namespace CorvoStudio::Frame::_01_Base
