/*
 * Passes frame-hook and object-pool requests on to the manager singletons, looking the manager up
 * on each call. What happens without a manager depends on the request: adding a hook logs an error
 * and drops it, removing one does nothing, and returning an object to the pool logs an error.
 */
#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

#include "engine/core/Log.h"
#include "src/CorvoStudio/Frame/02_Manager/01_Mono/MonoManager.h"

#include <string>
#include <string_view>

namespace CorvoStudio::Tools {

namespace {

using Frame::_02_Manager::MonoManager;

// Shared by the three Add calls; operation names the caller in the log. Callers must still test
// the result, which is null after the error.
MonoManager* ManagerForAdding(std::string_view operation) {
    MonoManager* manager = MonoManager::Instance();
    if (!manager)
        Engine::Log::Error("CorvoFramework: " + std::string(operation) +
                           " before MonoManager is initialised; the hook is not added");
    return manager;
}

} // namespace

void CorvoExtention::AddUpdate(Frame::_01_Base::Handler<> handler) {
    if (MonoManager* manager = ManagerForAdding("AddUpdate")) manager->AddUpdateListener(handler);
}

void CorvoExtention::AddLateUpdate(Frame::_01_Base::Handler<> handler) {
    if (MonoManager* manager = ManagerForAdding("AddLateUpdate"))
        manager->AddLateUpdateListener(handler);
}

void CorvoExtention::AddFixedUpdate(Frame::_01_Base::Handler<> handler) {
    if (MonoManager* manager = ManagerForAdding("AddFixedUpdate"))
        manager->AddFixedUpdateListener(handler);
}

// Silent without a manager, unlike AddUpdate: there is then no listener list to take the handler
// from.
void CorvoExtention::RemoveUpdate(const Frame::_01_Base::Handler<>& handler) {
    if (MonoManager* manager = MonoManager::Instance()) manager->RemoveUpdateListener(handler);
}

void CorvoExtention::RemoveLateUpdate(const Frame::_01_Base::Handler<>& handler) {
    if (MonoManager* manager = MonoManager::Instance()) manager->RemoveLateUpdateListener(handler);
}

void CorvoExtention::RemoveFixedUpdate(const Frame::_01_Base::Handler<>& handler) {
    if (MonoManager* manager = MonoManager::Instance()) manager->RemoveFixedUpdateListener(handler);
}

void CorvoExtention::GameObjectPushPool(Engine::GameObject* go) {
    // Without a pool manager the object is left as it was, neither pooled nor destroyed.
    if (auto* pools = Frame::_02_Manager::PoolManager::Instance()) pools->PushGameObject(go);
    else ReportNoPool();
}

void CorvoExtention::GameObjectPushPool(Engine::Component* com) {
    // Sends the component's whole object to the pool; a null component is ignored without a log
    // entry.
    if (com) GameObjectPushPool(com->gameObject());
}

void CorvoExtention::ReportNoPool() { Engine::Log::Error("CorvoFramework: PoolManager is not initialised"); }

} // namespace CorvoStudio::Tools
