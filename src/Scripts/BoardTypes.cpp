/*
 * Registers the engine components, board components and configuration types one by one, then lets
 * TileCatalogue add its loader. Types are not discovered automatically: a new component used by a
 * board prefab has to be listed here as well.
 */
#include "src/Scripts/BoardTypes.h"

#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/FollowMainCamera.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/HexIndicator.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/SO/HexClassificationConfigSo.h"
#include "src/Scripts/SO/MissionEvaluationWeightConfigSo.h"
#include "src/Scripts/SO/MissionRewardsConfigSo.h"
#include "src/Scripts/TileCatalogue.h"

void RegisterBoardTypes() {
    using Engine::TypeRegistry;
    // A type registered twice keeps its first registration, so sharing these is harmless.
    TypeRegistry::Register<Engine::SphereCollider>();
    TypeRegistry::Register<Engine::FollowMainCamera>();
    TypeRegistry::Register<HexTile>();
    // The configuration types, here and below, are registered in the same way as the components.
    TypeRegistry::Register<HexClassificationConfigSo>();

    TypeRegistry::Register<HexMapManager>();
    TypeRegistry::Register<HexController>();
    TypeRegistry::Register<HexIndicator>();
    TypeRegistry::Register<HexSpawner>();
    TypeRegistry::Register<MissionRewardsConfigSo>();
    TypeRegistry::Register<MissionEvaluationWeightConfigSo>();
    TypeRegistry::Register<MissionController>();
    // Differs from the calls above: TileCatalogue does its own registration, and what it adds is
    // an asset loader, not a component type.
    TileCatalogue::RegisterLoader();
}
