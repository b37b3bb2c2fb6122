#pragma once
#include "engine/physics/WorldShape.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace Engine {

// A uniform grid of cubic cells over world space. Each entry sits in every cell its bounds
// cover, so a query over a small region reads a few cells whatever the number of entries.
// Cells live in flat arrays: an open-addressed table from cell coordinates to a chain of
// fixed-size buckets in one pool, so filing and querying allocate nothing once warm.
// Entries that would cover too many cells (or lie beyond the grid) go on an oversize list
// that every query reads. Each entry carries layer bits beside its bounds: a query skips
// entries outside its mask without reading anything else, and bits of 0 hide an entry.
class SpatialHash {
public:
    explicit SpatialHash(float cellSizeUnits);

    float CellSizeUnits() const { return cellSizeUnits_; }

    // Puts the id into the cells its bounds cover, moving it if it was placed before.
    void Place(uint32_t id, const Aabb& bounds, uint32_t layerBits);
    // Changes the layer bits of a placed id where it stands.
    void SetLayerBits(uint32_t id, uint32_t layerBits);
    void Remove(uint32_t id);

    // Starts a query: from here on each id is collected at most once.
    void BeginQuery();
    // Appends the grid ids whose bounds overlap region, whose layer bits meet mask and that
    // this query has not yet collected.
    void Collect(const Aabb& region, uint32_t mask, std::vector<uint32_t>& out);
    // Ids kept off the grid; a query must test all of them itself.
    const std::vector<uint32_t>& Oversize() const { return oversize_; }
    uint32_t LayerBitsOf(uint32_t id) const { return entries_[id].layerBits; }

    // Covers every id in the grid (not the oversize ones); it only grows until the grid empties.
    const std::optional<Aabb>& GridBounds() const { return gridBounds_; }

    // Most cells one entry may take before it goes on the oversize list.
    static constexpr int kMaxCellsPerEntry = 64;

private:
    struct CellRange {
        glm::ivec3 min{0};
        glm::ivec3 max{0};
        bool operator==(const CellRange&) const = default;
    };
    // Bounds and layer sit beside the id so that reading a cell touches one block of memory.
    struct CellItem {
        uint32_t id;
        uint32_t layerBits;
        Aabb bounds;
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr int kBucketItems = 14;
    struct Bucket {
        uint32_t next = kNone;
        uint32_t count = 0;
        std::array<CellItem, kBucketItems> items;
    };
    struct TableSlot {
        uint64_t key;
        uint32_t firstBucket;
    };
    enum class Where : uint8_t { Absent, Grid, Oversize };
    struct Entry {
        Aabb bounds;
        CellRange cells;
        uint32_t layerBits = 0;
        Where where = Where::Absent;
        uint32_t queryStamp = 0;
    };

    // The cells region covers; none when it reaches past the grid's coordinate range.
    std::optional<CellRange> CellsOf(const Aabb& region) const;
    void Unlink(uint32_t id);
    // The first bucket of a cell; kNone when the cell was never used.
    uint32_t FindCell(uint64_t key) const;
    uint32_t FindOrAddCell(uint64_t key);
    void GrowTable();
    uint32_t NewBucket();
    void AddItem(uint64_t key, const CellItem& item);
    void RemoveItem(uint64_t key, uint32_t id);
    // Calls change(item) for the id's item in each of its cells.
    template <class Change> void ForEachOwnItem(uint32_t id, Change&& change);
    bool TakeForThisQuery(uint32_t id);

    float cellSizeUnits_;
    float cellsPerUnit_;
    std::vector<TableSlot> table_; // a power of two long, at most half full
    size_t usedTableSlots_ = 0;
    std::vector<Bucket> buckets_;
    std::vector<uint32_t> freeBuckets_;
    std::vector<Entry> entries_; // indexed by id
    std::vector<uint32_t> oversize_;
    size_t gridCount_ = 0;
    std::optional<Aabb> gridBounds_;
    uint32_t queryStamp_ = 0;
};

} // namespace Engine
