#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"

#include <glm/vec3.hpp>

// What boats and trains share: each frame a small box is cast straight ahead of the bow for the
// next waypoint; the vehicle steers to the waypoint it found and moves on until it is close, and
// turns on the spot while its cast finds nothing. No path is stored.
class WaypointVehicle : public Engine::Behaviour {
public:
    // How far ahead the box is cast, and how close counts as having reached a waypoint.
    static constexpr float kCastDistance = 0.15f;
    static constexpr float kArrivalDistance = 0.1f;

    float speed = 0.3f;        // units per second
    float rotateSpeed = 20.0f; // steering rate per second, and degrees per second turning in place
    Engine::Ref<Engine::GameObject> rayPoint; // at the bow; the cast starts here along its forward axis
    glm::vec3 boxhalfsize{0.05f};
    bool haveTarget = false;
    Engine::Ref<Engine::GameObject> target;
    bool isRotateSelf = false; // set once a cast finds nothing; turning needs no target as well

    // Before the first frame: a vehicle whose speeds or cast box are not finite and positive
    // is reported and stays still; it listens to the start screen and to giving up.
    void Start() override;
    // When destroyed: stops listening.
    void OnDestroy() override;
    // On "OnStartPanelClear": hidden while the start screen is up, back in play.
    void OnStartPanelClear(bool isClear);
    // On "OnGameOverGiveUpbtnClick": the board it travels is gone for good.
    void OnGameOverGiveUpbtnClick();
    // Every frame: looks ahead, then steers and moves towards the target or turns in place.
    void Update() override;

    static void Reflect(Engine::TypeBuilder<WaypointVehicle>& type) {
        using V = WaypointVehicle;
        using Engine::kFieldTransient;
        type.Field("speed", &V::speed)
            .Field("rotateSpeed", &V::rotateSpeed)
            .Field("rayPoint", &V::rayPoint)
            .Field("boxhalfsize", &V::boxhalfsize)
            .Field("haveTarget", &V::haveTarget, kFieldTransient)
            .Field("target", &V::target, kFieldTransient)
            .Field("isRotateSelf", &V::isRotateSelf, kFieldTransient);
    }

protected:
    // Puts the vehicle on its starting waypoint, facing as it was made; a missing point is
    // reported (naming what) and the vehicle removed, since it could never find its way.
    bool PlaceOn(const Engine::GameObject* startPoint, const char* what);
    virtual Engine::LayerMask WayPointLayers() const = 0;

private:
    void LookAhead();
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
    void SteerAndMove(float deltaSeconds);
    void TurnInPlace(float deltaSeconds);
};
