#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/ReadableTypeName.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/01_Base/02_Pool/GameObjectPoolData.h"
#include "src/CorvoStudio/Frame/01_Base/02_Pool/ObjectPoolData.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace CorvoStudio::Frame::_02_Manager {

// Keeps objects no longer in use so later requests reuse them. Scene objects are pooled
// by their exact name, plain objects by the readable full name of their run-time type
// ("CorvoStudio::Frame::_01_Base::StateMachine"). Pools have no size limit.
class PoolManager final : public ManagerBase<PoolManager> {
public:
    static constexpr std::string_view kTypeName = "PoolManager";

    // Set in the scene: every pool object is made under it.
    Engine::Ref<Engine::GameObject> PoolRoot;
    std::map<std::string, _01_Base::GameObjectPoolData, std::less<>> gameObjectPoolDataDic;
    std::map<std::string, _01_Base::ObjectPoolData, std::less<>> ObjectPoolDataDic;

    // A waiting object from the pool named like go, or a new instance of go under parent
    // (keeping go's local placement) carrying exactly go's name.
    Engine::GameObject* GetGameObject(const Engine::GameObject* go, Engine::Transform* parent = nullptr);
    template <class T>
    T* GetGameObject(const Engine::GameObject* go, Engine::Transform* parent = nullptr) {
        Engine::GameObject* obj = GetGameObject(go, parent);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    // A waiting T, or a new one.
    template <class T>
    std::shared_ptr<T> GetObject() {
        auto pool = ObjectPoolDataDic.find(Engine::ReadableTypeName(typeid(T)));
        // The pool of T holds objects whose run-time type is exactly T, at their own address.
        if (pool != ObjectPoolDataDic.end() && !pool->second.poolQueue.empty())
            return std::static_pointer_cast<T>(pool->second.GetObj());
        return std::make_shared<T>();
    }

    void PushGameObject(Engine::GameObject* obj);
    // Pooled under its run-time type, at the address of the whole object: a T seen through
    // a base class that is not its first base sits elsewhere in the object.
    template <class T>
    void PushObject(std::shared_ptr<T> obj) {
        if (!obj) return;
        if constexpr (std::is_polymorphic_v<T>) {
            const std::string& typeName = Engine::ReadableTypeName(typeid(*obj));
            void* whole = dynamic_cast<void*>(obj.get());
            PushObjectOfType(typeName, std::shared_ptr<void>(std::move(obj), whole));
        } else {
            PushObjectOfType(Engine::ReadableTypeName(typeid(T)), std::move(obj));
        }
    }

    // Drops every scene-object pool (destroying the pool objects at the end of the frame)
    // and/or every plain-object pool.
    void Clear(bool clearGameObject = true, bool clearCObject = true);
    // Drops the pool under PoolRoot named prefabName; nothing without such a child.
    void ClearGameObject(std::string_view prefabName);
    void ClearGameObject(const Engine::GameObject* go) {
        if (go) ClearGameObject(go->name());
    }
    template <class T>
    void ClearObject() {
        ClearObject(typeid(T));
    }
    void ClearObject(const std::type_info& type) { ObjectPoolDataDic.erase(Engine::ReadableTypeName(type)); }

    // A waiting object named after the last part of path, or null; nothing is loaded.
    Engine::GameObject* CheckCacheAndLoadGameObject(std::string_view path, Engine::Transform* parent = nullptr);

    static void Reflect(Engine::TypeBuilder<PoolManager>& type) { type.Field("PoolRoot", &PoolManager::PoolRoot); }

private:
    bool CheckGameObjectCache(std::string_view name) const;
    void PushObjectOfType(std::string typeName, std::shared_ptr<void> obj);
};

} // namespace CorvoStudio::Frame::_02_Manager
