/*
 * Gives a river tile's starting waypoint, testing both lists before calling front().
 */
#include "src/Scripts/RiverWay.h"

Engine::GameObject* RiverWay::StartPoint() const {
    if (RiverWayJunctions.empty() || RiverWayJunctions.front().PathObjList.empty()) return nullptr;
    return RiverWayJunctions.front().PathObjList.front().Get();
}
