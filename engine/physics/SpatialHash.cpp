#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Cell coordinates fit in 21 bits each.
constexpr int kCellLimit = (1 << 20) - 1;

uint64_t CellKey(int x, int y, int z) {
    auto field = [](int value) { return static_cast<uint64_t>(value + (1 << 20)) & 0x1FFFFFu; };
    return field(x) << 42 | field(y) << 21 | field(z);
}

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void EraseOne(std::vector<uint32_t>& ids, uint32_t id) {
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) return;
    *found = ids.back();
    ids.pop_back();
}

template <class Visit> void ForEachCell(const glm::ivec3& min, const glm::ivec3& max, Visit&& visit) {
    for (int x = min.x; x <= max.x; ++x)
        for (int y = min.y; y <= max.y; ++y)
            for (int z = min.z; z <= max.z; ++z)
                visit(CellKey(x, y, z));
}

} // namespace

SpatialHash::SpatialHash(float cellSizeUnits)
    : cellSizeUnits_(cellSizeUnits), cellsPerUnit_(1.0f / cellSizeUnits) {}

std::optional<SpatialHash::CellRange> SpatialHash::CellsOf(const Aabb& region) const {
    if (!IsFinite(region.min) || !IsFinite(region.max)) return std::nullopt;
    // Cells are centred on multiples of the cell size, so shapes centred on a whole-unit
    // plane (a board at y = 0) do not straddle a cell boundary.
    const glm::vec3 low = glm::floor(region.min * cellsPerUnit_ + 0.5f);
    const glm::vec3 high = glm::floor(region.max * cellsPerUnit_ + 0.5f);
    const float limit = static_cast<float>(kCellLimit);
    for (int axis = 0; axis < 3; ++axis)
        if (low[axis] < -limit || high[axis] > limit) return std::nullopt;
    return CellRange{glm::ivec3(low), glm::ivec3(high)};
}

void SpatialHash::Place(uint32_t id, const Aabb& bounds) {
    if (id >= entries_.size()) entries_.resize(id + 1);
    const std::optional<CellRange> cells = CellsOf(bounds);
    bool fitsGrid = false;
    if (cells) {
        const glm::ivec3 span = cells->max - cells->min + 1;
        fitsGrid = static_cast<int64_t>(span.x) * span.y * span.z <= kMaxCellsPerEntry;
    }
    Entry& entry = entries_[id];
    const bool unchangedCells = fitsGrid && entry.where == Where::Grid && entry.cells == *cells;
    if (unchangedCells) {
        ForEachOwnItem(id, entry.cells,
                       [&](std::vector<CellItem>& items, size_t index) { items[index].bounds = bounds; });
    } else {
        Unlink(id);
        if (fitsGrid) {
            entry.where = Where::Grid;
            entry.cells = *cells;
            ++gridCount_;
            ForEachCell(cells->min, cells->max, [&](uint64_t key) { cells_[key].push_back({id, bounds}); });
        } else {
            entry.where = Where::Oversize;
            oversize_.push_back(id);
        }
    }
    entry.bounds = bounds;
    if (fitsGrid) {
        if (!gridBounds_) gridBounds_ = bounds;
        gridBounds_->min = glm::min(gridBounds_->min, bounds.min);
        gridBounds_->max = glm::max(gridBounds_->max, bounds.max);
    }
}

void SpatialHash::Remove(uint32_t id) {
    if (id < entries_.size()) Unlink(id);
}

void SpatialHash::Unlink(uint32_t id) {
    Entry& entry = entries_[id];
    if (entry.where == Where::Grid) {
        ForEachOwnItem(id, entry.cells, [](std::vector<CellItem>& items, size_t index) {
            items[index] = items.back();
            items.pop_back();
        });
        if (--gridCount_ == 0) gridBounds_.reset();
    } else if (entry.where == Where::Oversize) {
        EraseOne(oversize_, id);
    }
    entry.where = Where::Absent;
}

template <class Change>
void SpatialHash::ForEachOwnItem(uint32_t id, const CellRange& cells, Change&& change) {
    ForEachCell(cells.min, cells.max, [&](uint64_t key) {
        auto found = cells_.find(key);
        if (found == cells_.end()) return;
        auto& items = found->second;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id) {
                change(items, i);
                break;
            }
        if (items.empty()) cells_.erase(found);
    });
}

void SpatialHash::BeginQuery() {
    if (++queryStamp_ == 0) { // wrapped: forget old stamps so none matches by accident
        for (Entry& entry : entries_)
            entry.queryStamp = 0;
        queryStamp_ = 1;
    }
}

bool SpatialHash::TakeForThisQuery(uint32_t id) {
    Entry& entry = entries_[id];
    if (entry.queryStamp == queryStamp_) return false;
    entry.queryStamp = queryStamp_;
    return true;
}

void SpatialHash::Collect(const Aabb& region, std::vector<uint32_t>& out) {
    if (!gridBounds_ || !gridBounds_->Overlaps(region)) return;
    const Aabb clipped{glm::max(region.min, gridBounds_->min), glm::min(region.max, gridBounds_->max)};
    const std::optional<CellRange> cells = CellsOf(clipped);
    const glm::ivec3 span = cells ? cells->max - cells->min + 1 : glm::ivec3(0);
    const bool fewerEntriesThanCells =
        !cells || static_cast<int64_t>(span.x) * span.y * span.z > static_cast<int64_t>(gridCount_);
    if (fewerEntriesThanCells) { // a region wider than the crowd: reading every entry is cheaper
        for (uint32_t id = 0; id < entries_.size(); ++id)
            if (entries_[id].where == Where::Grid && entries_[id].bounds.Overlaps(region) &&
                TakeForThisQuery(id))
                out.push_back(id);
        return;
    }
    ForEachCell(cells->min, cells->max, [&](uint64_t key) {
        auto found = cells_.find(key);
        if (found == cells_.end()) return;
        for (const CellItem& item : found->second)
            if (item.bounds.Overlaps(region) && TakeForThisQuery(item.id)) out.push_back(item.id);
    });
}

} // namespace Engine
