#pragma once
#include "engine/core/GameObject.h"

#include "src/CorvoStudio/Frame/01_Base/02_Pool/RingQueue.h"

namespace CorvoStudio::Frame::_01_Base {

// One scene-object pool: waiting objects hang inactive under fatherObj, oldest first.
class GameObjectPoolData {
public:
    // Makes the pool object (named like obj, under poolRootobj) and takes obj in.
    GameObjectPoolData(Engine::GameObject* obj, Engine::GameObject* poolRootobj);

    // Zeroes obj's local position, queues it, moves it under the pool object keeping its
    // world placement, and deactivates it.
    void PushObj(Engine::GameObject* obj);
    // The oldest waiting object, activated and moved under parent keeping its world
    // placement (no parent: a root of the active scene). A waiting object destroyed by
    // someone else comes back missing (null).
    Engine::GameObject* GetObj(Engine::Transform* parent);

    Engine::Ref<Engine::GameObject> fatherObj;
    RingQueue<Engine::Ref<Engine::GameObject>> poolQueue;
};

} // namespace CorvoStudio::Frame::_01_Base
