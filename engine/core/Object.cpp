/*
 * Registers each object under a handle for its lifetime, and sends destruction to World's schedule
 * or straight to DestroyNow().
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace Engine {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : handle_(ObjectRegistry::Register(this)), instanceId_(nextInstanceId++) {}

Object::~Object() { ObjectRegistry::Unregister(handle_); }

void Object::Destroy(Object* object) {
    // Null and repeated calls do nothing.
    if (!object || object->destroyScheduled_) return;
    object->destroyScheduled_ = true;
    World::ScheduleDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (object) object->DestroyNow();
}

} // namespace Engine
