#pragma once
#include "engine/reflect/FieldCodec.h"

#include <array>
#include <cstdint>
#include <string_view>

// Every kind of item a reward can hold. The code acts on Tile and the four boosters; the
// other kinds only have pictures.
enum class ItemNameEnum : int32_t {
    Tile = 0,
    Coin = 1,
    ProbImprove_Tile = 2,
    ProbImprove_River = 3,
    ProbImprove_RailWay = 4,
    Remover = 5,
    Refresher = 6,
    Undo = 7,
    TilePack = 8,
};

// The item ids the code pays by; the item table must give these ids to the same items.
namespace ItemIds {
inline constexpr const char* kTile = "100";
inline constexpr const char* kRemover = "105";
inline constexpr const char* kRefresher = "106";
inline constexpr const char* kUndo = "107";
inline constexpr const char* kTilePack = "108";
} // namespace ItemIds

// Item kinds by name in configuration files ("Tile", "Remover"), so a table reads as what it pays.
inline constexpr std::array<std::string_view, 9> kItemNames = {
    "Tile",      "Coin", "ProbImprove_Tile", "ProbImprove_River", "ProbImprove_RailWay", "Remover",
    "Refresher", "Undo", "TilePack"};

template <> struct Engine::FieldCodec<ItemNameEnum> {
    static Json Write(ItemNameEnum value, CodecContext&) {
        const auto index = static_cast<size_t>(value);
        return index < kItemNames.size() ? Json(std::string(kItemNames[index]))
                                         : Json(static_cast<int32_t>(value));
    }
    static bool Read(const Json& json, ItemNameEnum& value, CodecContext& context) {
        if (json.is_string())
            for (size_t i = 0; i < kItemNames.size(); ++i)
                if (json.get<std::string>() == kItemNames[i]) {
                    value = static_cast<ItemNameEnum>(i);
                    return true;
                }
        return context.Fail("expected an item kind (" + std::string(kItemNames[0]) + ", ..., " +
                            std::string(kItemNames.back()) + "), not " + json.dump());
    }
};
