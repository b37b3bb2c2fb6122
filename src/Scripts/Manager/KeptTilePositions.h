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
    // Json() as a JSON string literal, quotes included: what a record holding it writes.
    std::string Literal() const;

private:
    // One design's member of the map JSON, "<id>":["<placement>",...], and the same escaped.
    struct Member {
        std::string json;
        std::string literal;
        void Append(std::string_view piece);
    };

    void Rewrite(const Engine::Guid& id);
    void Count(const Member& member);
    void Uncount(const Member& member);
    std::string Join(std::string Member::*part, size_t bytes, std::string_view open,
                     std::string_view close) const;

    HexMapStrings::TilePositions positions_;
    std::map<Engine::Guid, Member> members_;
    // The sums of the members' lengths.
    size_t jsonBytes_ = 0;
    size_t literalBytes_ = 0;
};

// Dumps show the positions; a read replaces them.
template <> struct Engine::FieldCodec<KeptTilePositions> {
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
