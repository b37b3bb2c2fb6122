#pragma once
#include "engine/assets/Asset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "src/Scripts/SO/ItemNameEnum.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// One item: the id the rewards name it by, and its picture in the reward panels.
struct ItemConfig {
    static constexpr std::string_view kTypeName = "ItemConfig";

    std::string itemID;
    Engine::Ref<Engine::Sprite> ItemSprite;

    static void Reflect(Engine::TypeBuilder<ItemConfig>& type) {
        type.Field("itemID", &ItemConfig::itemID).Field("ItemSprite", &ItemConfig::ItemSprite);
    }
};

// The item table: from item kind to item id and picture.
class ItemIDConfigSo final : public Engine::Asset {
public:
    static constexpr std::string_view kTypeName = "ItemIDConfigSo";

    // In kind order; written as [kind, item] pairs.
    std::map<ItemNameEnum, ItemConfig> ItemIdDict;

    // The id of the kind's item; none when the table has no entry for the kind.
    std::optional<std::string> GetItemIDByEnum(ItemNameEnum itemNameEnum) const;
    // The first entry, in kind order, with exactly this id; null when none has it.
    const ItemConfig* GetItemConfigById(std::string_view itemID) const;

    static void Reflect(Engine::TypeBuilder<ItemIDConfigSo>& type) {
        type.Field("ItemIdDict", &ItemIDConfigSo::ItemIdDict);
    }
};
