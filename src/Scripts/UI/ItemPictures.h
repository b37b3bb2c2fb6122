#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/ui/Sprite.h"

#include <string_view>

// The item table's picture of an item id; empty (logged) when there is no table or no entry.
namespace ItemPictures {
Engine::Ref<Engine::Sprite> Of(std::string_view itemId);
}
