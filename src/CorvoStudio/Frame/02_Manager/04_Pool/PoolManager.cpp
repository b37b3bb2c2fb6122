/*
 * Reuses scene objects by name and plain objects by type name. A request takes a waiting object
 * from its pool or, for a scene object, instantiates the prefab; a push puts the object back,
 * making the pool on first use. The object's name is the only link to its pool, so renaming one
 * while it is in use sends it to another pool.
 */
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"

#include "engine/reflect/Instantiate.h"

namespace CorvoStudio::Frame::_02_Manager {

bool PoolManager::CheckGameObjectCache(std::string_view name) const {
    auto pool = gameObjectPoolDataDic.find(name);
    // Taking objects out leaves the pool's map entry in place, so an empty queue must be checked
    // too. Callers rely on true here when they use find's result unchecked.
    return pool != gameObjectPoolDataDic.end() && !pool->second.poolQueue.empty();
}

Engine::GameObject* PoolManager::GetGameObject(const Engine::GameObject* go, Engine::Transform* parent) {
    if (!go) return nullptr;
    if (CheckGameObjectCache(go->name())) return gameObjectPoolDataDic.find(go->name())->second.GetObj(parent);
    Engine::GameObject* made = Engine::Instantiate(go, parent);
    // Gives the copy the prefab's exact name, so that a later push files it where the next request
    // for this prefab looks.
    if (made) made->SetName(go->name());
    return made;
}

void PoolManager::PushGameObject(Engine::GameObject* obj) {
    if (!obj) return;
    auto pool = gameObjectPoolDataDic.find(obj->name());
    if (pool != gameObjectPoolDataDic.end()) {
        pool->second.PushObj(obj);
        return;
    }
    const std::string name = obj->name();
    gameObjectPoolDataDic.emplace(name, _01_Base::GameObjectPoolData(obj, PoolRoot.Get()));
}

void PoolManager::PushObjectOfType(std::string typeName, std::shared_ptr<void> obj) {
    auto pool = ObjectPoolDataDic.find(typeName);
    if (pool != ObjectPoolDataDic.end()) pool->second.PushObj(std::move(obj));
    else ObjectPoolDataDic.emplace(std::move(typeName), _01_Base::ObjectPoolData(std::move(obj)));
}

void PoolManager::Clear(bool clearGameObject, bool clearCObject) {
    if (clearGameObject) {
        // Destruction waits until the end of the frame, so the child list can be walked while its
        // objects are being destroyed.
        if (PoolRoot)
            for (auto& child : PoolRoot->children()) Engine::Object::Destroy(child.get());
        gameObjectPoolDataDic.clear();
    }
    if (clearCObject) ObjectPoolDataDic.clear();
}

void PoolManager::ClearGameObject(std::string_view prefabName) {
    if (!PoolRoot) return;
    for (auto& child : PoolRoot->children()) {
        if (child->name() != prefabName) continue;
        Engine::Object::Destroy(child.get());
        if (auto pool = gameObjectPoolDataDic.find(prefabName); pool != gameObjectPoolDataDic.end())
            gameObjectPoolDataDic.erase(pool);
        // Stops at the first child with this name; a later child of the same name is left alone.
        return;
    }
}

Engine::GameObject* PoolManager::CheckCacheAndLoadGameObject(std::string_view path, Engine::Transform* parent) {
    const size_t slash = path.rfind('/');
    // "prefabs/HexSlot" gives "HexSlot"; a path without a slash is used whole.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!CheckGameObjectCache(name)) return nullptr;
    return gameObjectPoolDataDic.find(name)->second.GetObj(parent);
}

} // namespace CorvoStudio::Frame::_02_Manager
