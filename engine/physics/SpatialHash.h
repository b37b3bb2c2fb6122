#pragma once
#include "engine/physics/WorldShape.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Engine {

// A uniform grid of cubic cells over world space, keyed by cell coordinates. Each entry
// sits in every cell its bounds cover, so a query over a small region reads a few cells
// whatever the number of entries. Entries that would cover too many cells (or lie beyond
// the grid) go on an oversize list that every query reads.
class SpatialHash {
public:
    explicit SpatialHash(float cellSizeUnits);

    float CellSizeUnits() const { return cellSizeUnits_; }

    // Puts the id into the cells its bounds cover, moving it if it was placed before.
    void Place(uint32_t id, const Aabb& bounds);
    void Remove(uint32_t id);

    // Starts a query: from here on each id is collected at most once.
    void BeginQuery();
    // Appends the grid ids whose bounds overlap region and that this query has not yet collected.
    void Collect(const Aabb& region, std::vector<uint32_t>& out);
    // Ids kept off the grid; a query must test all of them itself.
    const std::vector<uint32_t>& Oversize() const { return oversize_; }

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
    // Bounds sit beside the id so that reading a cell touches one block of memory.
    struct CellItem {
        uint32_t id;
        Aabb bounds;
    };
    enum class Where : uint8_t { Absent, Grid, Oversize };
    struct Entry {
        Aabb bounds;
        CellRange cells;
        Where where = Where::Absent;
        uint32_t queryStamp = 0;
    };

    // The cells region covers; none when it reaches past the grid's coordinate range.
    std::optional<CellRange> CellsOf(const Aabb& region) const;
    void Unlink(uint32_t id);
    // Calls change(items, index of the id) for the id in each of its cells.
    template <class Change> void ForEachOwnItem(uint32_t id, const CellRange& cells, Change&& change);
    bool TakeForThisQuery(uint32_t id);

    float cellSizeUnits_;
    float cellsPerUnit_;
    std::unordered_map<uint64_t, std::vector<CellItem>> cells_;
    std::vector<Entry> entries_; // indexed by id
    std::vector<uint32_t> oversize_;
    size_t gridCount_ = 0;
    std::optional<Aabb> gridBounds_;
    uint32_t queryStamp_ = 0;
};

} // namespace Engine
