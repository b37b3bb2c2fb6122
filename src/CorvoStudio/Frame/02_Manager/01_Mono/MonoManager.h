#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/01_Base/HandlerList.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Frame hooks for plain objects, which get no calls from the engine: handlers run every
// frame, after every frame's updates, or at every fixed step. Each run works on the list as
// it stood when the run began, less the handlers removed during the run (a state let go by
// an earlier handler is not called again). A handler that throws is logged and skips the rest of that
// run only; the next run starts again from the first handler.
class MonoManager final : public ManagerBase<MonoManager> {
public:
    static constexpr std::string_view kTypeName = "MonoManager";

    void AddUpdateListener(_01_Base::Handler<> handler) { updateEvent.Add(handler); }
    // Each Remove takes out the last equal handler; nothing when there is none.
    void RemoveUpdateListener(const _01_Base::Handler<>& handler) { updateEvent.Remove(handler); }
    void AddLateUpdateListener(_01_Base::Handler<> handler) { lateUpdateEvent.Add(handler); }
    void RemoveLateUpdateListener(const _01_Base::Handler<>& handler) { lateUpdateEvent.Remove(handler); }
    void AddFixedUpdateListener(_01_Base::Handler<> handler) { fixedUpdateEvent.Add(handler); }
    void RemoveFixedUpdateListener(const _01_Base::Handler<>& handler) { fixedUpdateEvent.Remove(handler); }
    // Empties all three lists.
    void RemoveAllUpdateListener();

    // Every frame, in the engine's update phase: runs updateEvent.
    void Update() override;
    // Every frame, after all updates, tweens and timed calls: runs lateUpdateEvent.
    void LateUpdate() override;
    // Every fixed step: runs fixedUpdateEvent.
    void FixedUpdate() override;

private:
    static void Run(_01_Base::HandlerList<>& list, std::string_view listName);

    _01_Base::HandlerList<> updateEvent;
    _01_Base::HandlerList<> lateUpdateEvent;
    _01_Base::HandlerList<> fixedUpdateEvent;
};

} // namespace CorvoStudio::Frame::_02_Manager
