#pragma once
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace CorvoStudio::Tools {

// Shortcuts for any object: frame hooks through MonoManager, and array comparison.
class CorvoExtention final {
public:
    CorvoExtention() = delete;

    // Add to / remove from MonoManager's update, late-update and fixed-update lists. Adding
    // before MonoManager is initialised logs an error and adds nothing; removing then does
    // nothing.
    static void AddUpdate(Frame::_01_Base::Handler<> handler);
    static void AddLateUpdate(Frame::_01_Base::Handler<> handler);
    static void AddFixedUpdate(Frame::_01_Base::Handler<> handler);
    static void RemoveUpdate(const Frame::_01_Base::Handler<>& handler);
    static void RemoveLateUpdate(const Frame::_01_Base::Handler<>& handler);
    static void RemoveFixedUpdate(const Frame::_01_Base::Handler<>& handler);

    // Puts a scene object (or the one carrying com) or a plain object back into its pool;
    // nothing before the pool manager is initialised (logged).
    static void GameObjectPushPool(Engine::GameObject* go);
    static void GameObjectPushPool(Engine::Component* com);
    template <class T>
    static void ObjectPushPool(std::shared_ptr<T> obj) {
        if (auto* pools = Frame::_02_Manager::PoolManager::Instance()) pools->PushObject(std::move(obj));
        else ReportNoPool();
    }

    // Element-wise equality. False when either array is absent or the two are of different
    // element types; otherwise equal lengths and equal elements in order. Elements compare
    // with their type's ==, so pointers and Refs compare by identity, and an absent element
    // (null, empty Ref, nullopt) equals only an absent one.
    template <class A, class B>
    static bool ArraryEquals(const std::vector<A>* objs, const std::vector<B>* other) {
        if (!objs || !other) return false;
        if constexpr (!std::is_same_v<A, B>) {
            return false;
        } else {
            static_assert(std::equality_comparable<A>, "array elements need ==");
            if (objs->size() != other->size()) return false;
            for (size_t i = 0; i < objs->size(); ++i)
                if (!((*objs)[i] == (*other)[i])) return false;
            return true;
        }
    }

private:
    static void ReportNoPool();
};

} // namespace CorvoStudio::Tools
