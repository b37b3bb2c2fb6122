/*
 * Gathers the engine's component and asset types into one explicit list and hands them to
 * TypeRegistry, along with the sprite and audio file loaders. RegisterEngineTypes() is the only
 * way in, and guards the list so that it runs once.
 */
#include "engine/automation/EngineTypes.h"

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FollowMainCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Engine {

namespace {

// Register takes the class itself as its template argument, which is why the header of each listed
// type is included above. A type added here needs its include too.
void RegisterAll() {
    TypeRegistry::Register<SphereCollider>();
    TypeRegistry::Register<BoxCollider>();
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<CameraBrain>();
    TypeRegistry::Register<VirtualCamera>();
    TypeRegistry::Register<DirectionalLight>();
    TypeRegistry::Register<FollowMainCamera>();
    TypeRegistry::Register<MeshRenderer>();
    TypeRegistry::Register<ParticleEmitter>();
    TypeRegistry::Register<RectTransform>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<CanvasScaler>();
    TypeRegistry::Register<UiImage>();
    TypeRegistry::Register<Text>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<InputField>();
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<Material>();
    TypeRegistry::Register<Sprite>();
    RegisterSpriteLoaders();
    TypeRegistry::Register<AudioClipAsset>();
    TypeRegistry::Register<AudioSource>();
    RegisterAudioLoaders();
}

} // namespace

void RegisterEngineTypes() {
    // The initialiser of a function-local static runs on the first call only, and threads arriving
    // meanwhile wait for it. The comma expression calls RegisterAll() and then yields true, giving
    // the void call a value to store.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

} // namespace Engine
