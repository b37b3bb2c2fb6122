#pragma once
#include "engine/reflect/FieldCodec.h"
#include "src/Scripts/Manager/HexMapStrings.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// The registry's placements together with their map JSON, kept up to date at every change, so
// that a save joins one finished text per design instead of encoding every tile again. The
// positions change only through the members below, each of which also mends the text of the
// one design it touched, so the text cannot fall behind them.
class KeptTilePositions {
public:
    const HexMapStrings::TilePositions& Positions() const { return positions_; }

    // Appends the placement to the design's list (a new entry when it has none).
    void Add(const Engine::Guid& id, std::string placement);
    // Takes out the first equal placement; an entry left empty goes too. False when none is equal.
    bool Remove(const Engine::Guid& id, std::string_view placement);
    void Clear();
    void Replace(HexMapStrings::TilePositions positions);

    // Equal to HexMapStrings::MapToJson(Positions()).
    std::string Json() const;

private:
    void Rewrite(const Engine::Guid& id);

    HexMapStrings::TilePositions positions_;
    // Per design, its member of the map JSON: "<id>":["<placement>",...].
    std::map<Engine::Guid, std::string> members_;
    // The sum of the members' lengths.
    size_t memberBytes_ = 0;
};

// Dumps show the positions; a read replaces them.
template <>
struct Engine::FieldCodec<KeptTilePositions> {
    static Json Write(const KeptTilePositions& kept, CodecContext& context) {
        return FieldCodec<HexMapStrings::TilePositions>::Write(kept.Positions(), context);
    }
    static bool Read(const Json& json, KeptTilePositions& kept, CodecContext& context) {
        HexMapStrings::TilePositions positions;
        if (!FieldCodec<HexMapStrings::TilePositions>::Read(json, positions, context)) return false;
        kept.Replace(std::move(positions));
        return true;
    }
};
