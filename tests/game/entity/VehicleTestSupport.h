#pragma once
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/SphereCollider.h"
#include "src/Scripts/Entity/Boat.h"
#include "src/Scripts/Entity/Cloud.h"
#include "src/Scripts/Entity/Train.h"
#include "src/Scripts/RiverWay.h"
#include "src/Scripts/TrainWay.h"
#include "tests/game/board/BoardTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace VehicleTest {

// A world with the board's types and the real tile catalogue, boat and train templates.
class VehicleFixture : public BoardTest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        catalogue = Engine::AssetDatabase::Load<HexClassificationConfigSo>("tiles");
        ASSERT_TRUE(catalogue);
    }

    const HexTile* Design(std::string_view name) const {
        for (const auto& tile : catalogue->allHexPrefabList)
            if (tile && tile->gameObject()->name() == name) return tile.Get();
        ADD_FAILURE() << "no design " << name;
        return nullptr;
    }
    // A placed copy of a design, turned by 60 * turns degrees (side i then faces side i + turns).
    HexTile* Place(std::string_view design, const glm::vec3& position, int turns = 0) {
        const HexTile* source = Design(design);
        if (!source) return nullptr;
        Engine::GameObject* tile = Engine::Instantiate(
            source->gameObject(), position,
            Engine::QuatFromEulerDegrees({0.0f, 60.0f * static_cast<float>(turns), 0.0f}));
        return tile->GetComponent<HexTile>();
    }
    template <class Vehicle> Vehicle* Send(std::string_view templatePath, HexTile* spawnTile) {
        Engine::GameObject* made = Engine::Instantiate(Engine::AssetDatabase::LoadPrefab(templatePath));
        Vehicle* vehicle = made->GetComponent<Vehicle>();
        vehicle->Init(spawnTile);
        return vehicle;
    }
    static void Face(Engine::Transform* vehicle, const glm::vec3& direction) {
        vehicle->SetRotation(
            Engine::QuatFromEulerDegrees({0.0f, glm::degrees(std::atan2(direction.x, direction.z)), 0.0f}));
    }

    HexClassificationConfigSo* catalogue = nullptr;
};

// How a drive went: frames in which the vehicle did not move (it turned in place), and whether
// it got where it was going.
struct DriveLog {
    int framesInPlace = 0;
    bool arrived = false;
};

// Runs frames of frameSeconds until arrived(position) holds or maxSeconds have passed.
template <class Arrived>
DriveLog Drive(const WaypointVehicle& vehicle, Arrived arrived, float maxSeconds,
               float frameSeconds = Engine::Time::fixedDeltaTime) {
    DriveLog log;
    const int maxFrames = static_cast<int>(maxSeconds / frameSeconds);
    for (int frame = 0; frame < maxFrames && !log.arrived; ++frame) {
        const glm::vec3 before = vehicle.transform()->position();
        Engine::FrameLoop::RunFrame(frameSeconds);
        if (glm::distance(before, vehicle.transform()->position()) < 1e-6f) ++log.framesInPlace;
        log.arrived = arrived(vehicle.transform()->position());
    }
    return log;
}

// Flat distance from the board's origin.
inline float FlatDistance(const glm::vec3& position) {
    return glm::length(glm::vec2(position.x, position.z));
}

} // namespace VehicleTest
