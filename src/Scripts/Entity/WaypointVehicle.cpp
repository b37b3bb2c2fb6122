/*
 * Drives a vehicle from waypoint to waypoint: each frame looks for a point first, then steers
 * towards the remembered target or turns on the spot, so a point found this frame is already
 * steered to in it. The target lives on between frames, and a cast that finds nothing does not
 * drop it; arrival or the target's removal does.
 */
#include "src/Scripts/Entity/WaypointVehicle.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/Scripts/ProjectConst.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

using CorvoStudio::Frame::_01_Base::Bind;

void WaypointVehicle::Start() {
    // Listening goes on while hidden: the start screen's leaving brings the vehicle back.
    subscriptions_.Listen(ProjectConst::OnStartPanelClear, Bind<&WaypointVehicle::OnStartPanelClear>(this));
    subscriptions_.Listen(ProjectConst::OnGameOverGiveUpbtnClick, Bind<&WaypointVehicle::OnGameOverGiveUpbtnClick>(this));
    // Infinity would pass the comparison alone, so finiteness is tested as well.
    auto positive = [](float value) { return std::isfinite(value) && value > 0.0f; };
    if (positive(speed) && positive(rotateSpeed) && positive(boxhalfsize.x) && positive(boxhalfsize.y) &&
        positive(boxhalfsize.z))
        return;
    Engine::Log::Error(gameObject()->name() +
                       ": speed, rotateSpeed and boxhalfsize must be positive numbers; it stays still");
    // This stops the frame updates only; the subscriptions made above stay, so a halted vehicle is
    // still hidden with the start screen and destroyed on giving up.
    SetEnabled(false);
}

void WaypointVehicle::OnDestroy() { subscriptions_.Clear(); }

void WaypointVehicle::OnStartPanelClear(bool isClear) { gameObject()->SetActive(isClear); }

void WaypointVehicle::OnGameOverGiveUpbtnClick() { Destroy(gameObject()); }

void WaypointVehicle::Update() {
    const float deltaSeconds = Engine::Time::deltaTime();
    LookAhead();
    // A target whose tile was removed ends the steering.
    if (haveTarget && !target) haveTarget = false;
    if (haveTarget)
        SteerAndMove(deltaSeconds);
    else if (isRotateSelf)
        TurnInPlace(deltaSeconds);
}

void WaypointVehicle::LookAhead() {
    const Engine::Transform* origin = rayPoint ? rayPoint->transform() : transform();
    Engine::RaycastHit hit;
    // The box stays aligned with the world axes whichever way the vehicle faces.
    if (Engine::Physics::BoxCast(origin->position(), boxhalfsize, origin->forward(), hit,
                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kCastDistance, WayPointLayers())) {
        // A hit replaces the target even when the old one has not been reached yet.
        target = hit.collider->gameObject();
        haveTarget = true;
    } else {
        // Nothing here clears this again, so after the first miss every frame without a target
        // turns the vehicle.
        isRotateSelf = true;
    }
}

void WaypointVehicle::SteerAndMove(float deltaSeconds) {
    Engine::Transform* self = transform();
    const glm::vec3 toTarget = target->transform()->position() - self->position();
    // Straight above or below (or on the spot) there is no way to face it; the vehicle keeps its heading.
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The cross product's length is the horizontal distance to the target; at 0 the look rotation
    // would have no defined heading.
    if (glm::length(glm::cross(toTarget, up)) > 1e-6f) {
        const glm::quat look = glm::quatLookAtLH(glm::normalize(toTarget), up);
        // The share of the remaining turn taken this frame: 20 per second at 0.02 s gives 0.4, and
        // from 0.05 s on the clamp holds it at 1, facing the target at once.
        self->SetRotation(
            glm::slerp(self->rotation(), look, std::clamp(rotateSpeed * deltaSeconds, 0.0f, 1.0f)));
    }
    // Moves along the heading just set, not straight at the target, so the path bends while the
    // turn is unfinished.
    self->Translate(self->forward() * (speed * deltaSeconds));
    if (glm::distance(self->position(), target->transform()->position()) < kArrivalDistance) {
        target = nullptr;
        haveTarget = false;
    }
}

void WaypointVehicle::TurnInPlace(float deltaSeconds) {
    // Here rotateSpeed counts degrees: 20 at 0.02 s adds 0.4. Pitch and roll are reset to 0.
    const float yaw = Engine::NormalizeDegrees(transform()->eulerAngles().y) + rotateSpeed * deltaSeconds;
    transform()->SetRotation(Engine::QuatFromEulerDegrees({0.0f, yaw, 0.0f}));
}

bool WaypointVehicle::PlaceOn(const Engine::GameObject* startPoint, const char* what) {
    if (!startPoint) {
        Engine::Log::Error(std::string(what) + ": the tile has no starting waypoint; none is sent");
        Destroy(gameObject());
        return false;
    }
    // Looking at the point it stands on leaves the facing as made.
    transform()->SetPosition(startPoint->transform()->position());
    return true;
}
