/*
 * Keeps idle scene objects in a first-in, first-out queue of references, parked under one holder
 * object that the constructor creates before it pushes the first object.
 */
#include "src/CorvoStudio/Frame/01_Base/02_Pool/GameObjectPoolData.h"

#include "engine/core/World.h"

namespace CorvoStudio::Frame::_01_Base {

GameObjectPoolData::GameObjectPoolData(Engine::GameObject* obj, Engine::GameObject* poolRootobj) {
    fatherObj = poolRootobj ? Engine::GameObject::Create(obj->name(), poolRootobj->transform())
                            : Engine::GameObject::Create(obj->name());
    PushObj(obj);
}

void GameObjectPoolData::PushObj(Engine::GameObject* obj) {
    if (!obj) return;
    // Done before the parent changes, so the object lands at its old parent's origin and may sit
    // off-centre under the pool object.
    obj->transform()->SetLocalPosition(glm::vec3(0.0f));
    poolQueue.emplace_back(obj);
    if (fatherObj) obj->transform()->SetParent(fatherObj->transform(), true);
    obj->SetActive(false);
}

Engine::GameObject* GameObjectPoolData::GetObj(Engine::Transform* parent) {
    if (poolQueue.empty()) return nullptr;
    Engine::GameObject* obj = poolQueue.front().Get();
    // The entry is removed even when its object is gone, so the next call moves on to the
    // following one.
    poolQueue.pop_front();
    if (!obj) return nullptr;
    obj->SetActive(true);
    obj->transform()->SetParent(parent, true);
    if (!parent) Engine::World::MoveRootToScene(obj, Engine::World::ActiveScene());
    return obj;
}

} // namespace CorvoStudio::Frame::_01_Base
