#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

// The payload of "OnUI_TilePlacePanelShow" and "OnUI_TilePlacePanelClick": the tile on offer
// (the preview) and the slot it is offered at.
struct UIArgs {
    static constexpr std::string_view kTypeName = "UIArgs";
    Engine::Ref<Engine::GameObject> Go;
    Engine::Ref<Engine::Transform> Transform;

    UIArgs(Engine::Ref<Engine::GameObject> go, Engine::Ref<Engine::Transform> transform)
        : Go(go), Transform(transform) {}

    static void Reflect(Engine::TypeBuilder<UIArgs>& type) {
        type.Field("Go", &UIArgs::Go).Field("Transform", &UIArgs::Transform);
    }
};
