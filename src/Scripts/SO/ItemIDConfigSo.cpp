/*
 * Goes from item kind to id by map lookup, and from id to item by a scan.
 */
#include "src/Scripts/SO/ItemIDConfigSo.h"

std::optional<std::string> ItemIDConfigSo::GetItemIDByEnum(ItemNameEnum itemNameEnum) const {
    auto found = ItemIdDict.find(itemNameEnum);
    if (found == ItemIdDict.end()) return std::nullopt;
    return found->second.itemID;
}

// The pointer refers into ItemIdDict and is valid only while that entry remains.
const ItemConfig* ItemIDConfigSo::GetItemConfigById(std::string_view itemID) const {
    for (const auto& [kind, item] : ItemIdDict)
        if (item.itemID == itemID) return &item;
    return nullptr;
}
