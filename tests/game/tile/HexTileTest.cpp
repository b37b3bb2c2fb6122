/*
 * Checks how HexTile answers for its six sides and counts the ones joined to other tiles. MakeTile
 * builds a tile by hand from child objects and TileData entries, and the tests then use those
 * child objects as keys. A second tile supplies sides that the first must not accept as its own.
 * The connection state lives in the tile's bag, so the calls within a test build on one another
 * and their order matters.
 */
#include "src/Scripts/HexTile.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class HexTileTest : public EngineTest::WorldTest {
protected:
    // A tile with six sides of the given terrains, each a child object.
    HexTile* MakeTile(const char* name, std::array<SideType, 6> terrains) {
        // Entry i of the bag belongs to the child named "Side" plus i, so Side(tile, 3) is the
        // object that carries terrains[3]. An empty list gives six value-initialised types, enough
        // where only connections are tested.
        GameObject* root = GameObject::Create(name);
        auto* tile = root->AddComponent<HexTile>();
        for (int i = 0; i < 6; ++i) {
            GameObject* side = GameObject::Create("Side" + std::to_string(i), root->transform());
            TileData data;
            data.sideType = terrains[i];
            tile->tileDataBag.push_back({side, data});
        }
        return tile;
    }
    static GameObject* Side(HexTile* tile, int i) { return tile->tileDataBag[i].side.Get(); }

    const Guid otherId = *Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
};

TEST_F(HexTileTest, SideTypesAnswerOnlyForOwnSides) {
    using S = SideType;
    HexTile* tile = MakeTile("A", {S::House, S::Tree, S::Land, S::River, S::Railway, S::Farm});
    HexTile* other = MakeTile("B", {S::Farm, S::Farm, S::Farm, S::Farm, S::Farm, S::Farm});
    EXPECT_EQ(tile->GetSideTypeByObj(Side(tile, 3)), S::River);
    // Both tiles have a child called Side3, so None here shows that the lookup goes by object and
    // not by name or index.
    EXPECT_EQ(tile->GetSideTypeByObj(Side(other, 3)), S::None);
    EXPECT_EQ(tile->GetSideTypeByObj(tile->gameObject()), S::None);
    EXPECT_EQ(tile->GetSideTypeByObj(nullptr), S::None);
}

TEST_F(HexTileTest, ConnectionsCountAndResetAsSpecified) {
    HexTile* tile = MakeTile("A", {});
    HexTile* other = MakeTile("B", {});
    EXPECT_EQ(tile->CaculateTotalConnectionSide(), 0);

    tile->SetSideConnection(Side(tile, 0), otherId, {1.0f, 0.0f, 0.0f}, TileType::Hex_River);
    tile->SetSideConnection(Side(tile, 4), otherId, {0.0f, 0.0f, 1.0f}, TileType::Hex_Base);
    tile->SetSideConnection(Side(other, 1), otherId, {}, TileType::Hex_Base); // not its side: ignored
    EXPECT_EQ(tile->CaculateTotalConnectionSide(), 2);

    // The empty id does not disconnect side 0: the count stays at 2 while the stored values are
    // replaced.
    tile->SetSideConnection(Side(tile, 0), Guid(), {2.0f, 0.0f, 0.0f}, TileType::Hex_RailWay);
    EXPECT_EQ(tile->CaculateTotalConnectionSide(), 2) << "connecting a side twice counts once";
    EXPECT_EQ(tile->FindSide(Side(tile, 0))->oppTileType, TileType::Hex_RailWay) << "the second call's values stay";

    tile->ResetConnectionStatus();
    EXPECT_EQ(tile->CaculateTotalConnectionSide(), 0);
    const TileData* kept = tile->FindSide(Side(tile, 4));
    EXPECT_EQ(kept->oppSideTileId, otherId) << "a plain reset keeps the last opposite";
    EXPECT_EQ(kept->oppSideTilePos, glm::vec3(0.0f, 0.0f, 1.0f));

    // Joined again first, so that the reset by side starts from a connected side.
    tile->SetSideConnection(Side(tile, 4), otherId, {0.0f, 0.0f, 1.0f}, TileType::Hex_Base);
    tile->ResetConnectionStatusBySideObj(Side(tile, 4));
    const TileData* cleared = tile->FindSide(Side(tile, 4));
    EXPECT_FALSE(cleared->isConnected);
    EXPECT_TRUE(cleared->oppSideTileId.IsEmpty());
    EXPECT_EQ(cleared->oppTileType, TileType::Hex_None);
}

} // namespace
