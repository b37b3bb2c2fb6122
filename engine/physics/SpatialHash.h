#pragma once
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/WorldShape.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace Engine {

class Collider;

// A uniform grid of cubic cells over world space. Each entry sits in every cell its bounds
// cover, so a query over a small region reads a few cells whatever the number of entries.
// Cells live in flat arrays: an open-addressed table from blocks of 4 x 1 x 4 cells to the
// blocks' first buckets, which lie side by side in one pool of fixed-size, cache-line aligned
// buckets (so neighbouring cells are neighbours in memory, in whatever order they were
// filled); a crowded cell chains more buckets from the pool. Filing and querying allocate
// nothing once warm. A cell holds everything a query reads of its colliders (a sphere
// around the shape, the layer, the collider and its instance id), so that a query touches
// its cells and nothing else, wherever the colliders' objects and slots lie in memory.
// Entries that would cover too many cells (or lie beyond the grid) go on an oversize list
// that every query reads.
class SpatialHash {
public:
    // The layer of an entry no query sees.
    static constexpr uint8_t kHidden = 0xFF;

    // Whose shape an entry is.
    struct Owner {
        Collider* collider = nullptr;
        uint64_t instanceId = 0; // the collider's, to order results without reading it
    };

    // What a query reads of an entry.
    struct Item {
        WorldSphere sphere; // around the shape; the shape itself when exact
        Owner owner;
        uint32_t id = 0;
        uint8_t layer = kHidden;
        bool exact = false;
        uint8_t firstOnAxes = 0; // bit a set: this cell is the entry's lowest on axis a

        bool Meets(uint32_t mask) const { return layer < 32 && ((mask >> layer) & 1u) != 0; }
    };

    explicit SpatialHash(float cellSizeUnits);

    float CellSizeUnits() const { return cellSizeUnits_; }

    // Files the id's shape in the cells its bounds cover, moving it if it was filed before.
    void Place(uint32_t id, const Owner& owner, const WorldShape& shape, uint8_t layer);
    // Changes the layer of a filed id where it stands.
    void SetLayer(uint32_t id, uint8_t layer);
    void Remove(uint32_t id);

    // Calls visit(item) once for each grid entry whose layer meets mask and that may overlap
    // region: every entry that does, and others near it (the caller tests the shape).
    template <class Visit> void ForEachNear(const Aabb& region, uint32_t mask, Visit&& visit) const;
    // Calls visit(item) for each entry kept off the grid whose layer meets mask; a query
    // must test all of them itself.
    template <class Visit> void ForEachOversize(uint32_t mask, Visit&& visit) const;

    // Covers every id in the grid (not the oversize ones); it only grows until the grid empties.
    const std::optional<Aabb>& GridBounds() const { return gridBounds_; }

    // Most cells one entry may take before it goes on the oversize list.
    static constexpr int kMaxCellsPerEntry = 64;

private:
    struct CellRange {
        glm::ivec3 min{0};
        glm::ivec3 max{0};
        bool operator==(const CellRange&) const = default;
        int64_t Count() const;
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint8_t kAllAxes = 0b111;
    // Bit a set where the cell lies on the lowest row of a range on axis a.
    static uint8_t AxesWhereLowest(const glm::ivec3& cell, const glm::ivec3& rangeMin) {
        return static_cast<uint8_t>((cell.x == rangeMin.x ? 1 : 0) | (cell.y == rangeMin.y ? 2 : 0) |
                                    (cell.z == rangeMin.z ? 4 : 0));
    }
    // Eight cache lines on a 64-bit machine, enough for a cell of hex tiles without a second bucket.
    static constexpr int kBucketItems = 12;
    struct alignas(64) Bucket {
        uint32_t next = kNone;
        uint32_t count = 0;
        std::array<Item, kBucketItems> items;
    };
    static constexpr int kBlockCells = 16;
    struct TableSlot {
        uint64_t blockKey;
        uint32_t firstBuckets; // the block's cells' first buckets start here
    };
    enum class Where : uint8_t { Absent, Grid, Oversize };
    struct Entry {
        CellRange cells;
        Item item;
        Where where = Where::Absent;
    };
    // Cells looked up ahead of reading them, so that their memory loads overlap.
    static constexpr int kLookAhead = 8;

    // The cells region covers; none when it reaches past the grid's coordinate range.
    std::optional<CellRange> CellsOf(const Aabb& region) const;
    void Unlink(uint32_t id);
    // The first bucket of a cell; kNone when no cell of its block was ever used.
    uint32_t FirstBucketOf(const glm::ivec3& cell) const;
    // The first bucket of a cell, giving its block buckets when it has none.
    uint32_t FirstBucketAdding(const glm::ivec3& cell);
    void GrowTable();
    // A bucket to chain to a crowded cell.
    uint32_t NewBucket();
    void AddItem(const glm::ivec3& cell, const Item& item);
    void RemoveItem(const glm::ivec3& cell, uint32_t id);
    // Calls change(item) for the id's item in each of its cells.
    template <class Change> void ForEachOwnItem(uint32_t id, Change&& change);

    float cellSizeUnits_;
    float cellsPerUnit_;
    std::vector<TableSlot> table_; // a power of two long, at most half full
    size_t usedTableSlots_ = 0;
    std::vector<Bucket> buckets_;
    std::vector<uint32_t> freeBuckets_; // chained buckets given back; first buckets stay
    std::vector<Entry> entries_; // indexed by id
    std::vector<uint32_t> oversize_;
    size_t gridCount_ = 0;
    std::optional<Aabb> gridBounds_;
};

template <class Visit> void SpatialHash::ForEachOversize(uint32_t mask, Visit&& visit) const {
    for (uint32_t id : oversize_)
        if (entries_[id].item.Meets(mask)) visit(entries_[id].item);
}

template <class Visit> void SpatialHash::ForEachNear(const Aabb& region, uint32_t mask, Visit&& visit) const {
    if (!gridBounds_ || !gridBounds_->Overlaps(region)) return;
    const Aabb clipped{glm::max(region.min, gridBounds_->min), glm::min(region.max, gridBounds_->max)};
    const std::optional<CellRange> cells = CellsOf(clipped);
    if (!cells || cells->Count() > static_cast<int64_t>(gridCount_)) {
        // A region wider than the crowd: reading every entry is cheaper.
        for (const Entry& entry : entries_)
            if (entry.where == Where::Grid && entry.item.Meets(mask) && SphereOverlaps(entry.item.sphere, region))
                visit(entry.item);
        return;
    }
    // An entry is visited only from the lowest cell it shares with the region: there, on
    // each axis, the cell is either the entry's lowest or the region's.
    std::array<uint32_t, kLookAhead> firstBuckets;
    std::array<uint8_t, kLookAhead> onRegionMin;
    int pending = 0;
    auto readPending = [&] {
        for (int i = 0; i < pending; ++i)
            for (uint32_t bucket = firstBuckets[i]; bucket != kNone; bucket = buckets_[bucket].next) {
                const Bucket& in = buckets_[bucket];
                for (uint32_t k = 0; k < in.count; ++k) {
                    const Item& item = in.items[k];
                    if ((item.firstOnAxes | onRegionMin[i]) == kAllAxes && item.Meets(mask)) visit(item);
                }
            }
        pending = 0;
    };
    for (int x = cells->min.x; x <= cells->max.x; ++x)
        for (int y = cells->min.y; y <= cells->max.y; ++y)
            for (int z = cells->min.z; z <= cells->max.z; ++z) {
                const uint32_t first = FirstBucketOf({x, y, z});
                if (first == kNone) continue;
                __builtin_prefetch(&buckets_[first]);
                firstBuckets[pending] = first;
                onRegionMin[pending] = AxesWhereLowest({x, y, z}, cells->min);
                if (++pending == kLookAhead) readPending();
            }
    readPending();
}

} // namespace Engine
