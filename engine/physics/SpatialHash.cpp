#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {

namespace {

// Cell coordinates fit in 21 bits each, so no key reaches the empty marker.
constexpr int kCellLimit = (1 << 20) - 1;
constexpr uint64_t kEmptyKey = UINT64_MAX;
constexpr size_t kFirstTableSize = 64;

// Blocks are 4 cells along x and z and one along y: a board lies in one layer of cells.
uint64_t BlockKey(const glm::ivec3& cell) {
    auto field = [](int value) { return static_cast<uint64_t>(value + (1 << 20)) & 0x1FFFFFu; };
    return field(cell.x >> 2) << 42 | field(cell.y) << 21 | field(cell.z >> 2);
}

// Where the cell's first bucket lies among its block's, rows along x.
uint32_t CellInBlock(const glm::ivec3& cell) {
    return static_cast<uint32_t>((cell.x & 3) | (cell.z & 3) << 2);
}

// Spreads neighbouring keys over the table (a 64-bit finaliser).
size_t Spread(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<size_t>(key);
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
                visit(glm::ivec3(x, y, z));
}

bool InRowOrder(const SpatialHash::Item& a, const SpatialHash::Item& b) {
    if (a.sphere.centre.z != b.sphere.centre.z) return a.sphere.centre.z < b.sphere.centre.z;
    return a.sphere.centre.x < b.sphere.centre.x;
}

// A sphere is its own item; a box goes in a sphere around it, a little wider than its
// corners so that the rounding of a test against the box never puts a corner outside.
SpatialHash::Item ItemOf(uint32_t id, const SpatialHash::Owner& owner, const WorldShape& shape, uint8_t layer) {
    SpatialHash::Item item;
    item.owner = owner;
    item.id = id;
    item.layer = layer;
    if (const auto* sphere = std::get_if<WorldSphere>(&shape)) {
        item.sphere = *sphere;
        item.exact = true;
    } else {
        const WorldBox& box = std::get<WorldBox>(shape);
        const float reach = glm::length(box.halfExtents);
        const glm::vec3 distance = glm::abs(box.centre);
        const float slack = 1e-5f * (reach + std::max({distance.x, distance.y, distance.z}));
        item.sphere = {box.centre, reach + slack};
    }
    return item;
}

} // namespace

SpatialHash::SpatialHash(float cellSizeUnits)
    : cellSizeUnits_(cellSizeUnits), cellsPerUnit_(1.0f / cellSizeUnits) {}

int64_t SpatialHash::CellRange::Count() const {
    const glm::ivec3 span = max - min + 1;
    return static_cast<int64_t>(span.x) * span.y * span.z;
}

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

uint32_t SpatialHash::FirstBucketOf(const glm::ivec3& cell) const {
    if (table_.empty()) return kNone;
    const uint64_t key = BlockKey(cell);
    const size_t mask = table_.size() - 1;
    for (size_t slot = Spread(key) & mask;; slot = (slot + 1) & mask) {
        if (table_[slot].blockKey == key) return table_[slot].firstBuckets + CellInBlock(cell);
        if (table_[slot].blockKey == kEmptyKey) return kNone;
    }
}

uint32_t SpatialHash::FirstBucketAdding(const glm::ivec3& cell) {
    if ((usedTableSlots_ + 1) * 2 > table_.size()) GrowTable();
    const uint64_t key = BlockKey(cell);
    const size_t mask = table_.size() - 1;
    size_t slot = Spread(key) & mask;
    for (; table_[slot].blockKey != kEmptyKey; slot = (slot + 1) & mask)
        if (table_[slot].blockKey == key) return table_[slot].firstBuckets + CellInBlock(cell);
    // A block once used keeps its buckets, so no slot is ever emptied again.
    const auto firstBuckets = static_cast<uint32_t>(buckets_.size());
    buckets_.resize(buckets_.size() + kBlockCells);
    table_[slot] = {key, firstBuckets};
    ++usedTableSlots_;
    return firstBuckets + CellInBlock(cell);
}

void SpatialHash::GrowTable() {
    std::vector<TableSlot> old(std::max(kFirstTableSize, table_.size() * 2), TableSlot{kEmptyKey, kNone});
    old.swap(table_);
    const size_t mask = table_.size() - 1;
    for (const TableSlot& entry : old) {
        if (entry.blockKey == kEmptyKey) continue;
        size_t slot = Spread(entry.blockKey) & mask;
        while (table_[slot].blockKey != kEmptyKey) slot = (slot + 1) & mask;
        table_[slot] = entry;
    }
}

uint32_t SpatialHash::NewBucket() {
    if (!freeBuckets_.empty()) {
        const uint32_t bucket = freeBuckets_.back();
        freeBuckets_.pop_back();
        buckets_[bucket].next = kNone;
        buckets_[bucket].count = 0;
        return bucket;
    }
    buckets_.emplace_back();
    return static_cast<uint32_t>(buckets_.size() - 1);
}

// A bucket's items go in rows (by z, then x) whatever order they were filed in, so that
// queries over any part of a board test them in the same, predictable pattern (a collider
// moving within its cells keeps its place: the order is a help, not a rule).
void SpatialHash::AddItem(const glm::ivec3& cell, const Item& item) {
    uint32_t bucket = FirstBucketAdding(cell);
    while (buckets_[bucket].count == kBucketItems) {
        if (buckets_[bucket].next == kNone) {
            const uint32_t added = NewBucket(); // may move the pool: index again below
            buckets_[bucket].next = added;
        }
        bucket = buckets_[bucket].next;
    }
    Bucket& into = buckets_[bucket];
    auto* const begin = into.items.begin();
    auto* const end = begin + into.count;
    auto* const at = std::upper_bound(begin, end, item, InRowOrder);
    std::move_backward(at, end, end + 1);
    *at = item;
    ++into.count;
}

// The chain stays packed: the items after the id's in its bucket move up, the chain's last
// item (if in another bucket) fills the gap, and a last bucket left empty (not the cell's
// first) goes back to the pool.
void SpatialHash::RemoveItem(const glm::ivec3& cell, uint32_t id) {
    const uint32_t first = FirstBucketOf(cell);
    if (first == kNone) return;
    uint32_t own = kNone;
    uint32_t ownIndex = 0;
    uint32_t last = first;
    uint32_t beforeLast = kNone;
    for (uint32_t bucket = first; bucket != kNone; bucket = buckets_[bucket].next) {
        const Bucket& in = buckets_[bucket];
        for (uint32_t i = 0; i < in.count && own == kNone; ++i)
            if (in.items[i].id == id) {
                own = bucket;
                ownIndex = i;
            }
        if (in.next != kNone) beforeLast = bucket;
        last = bucket;
    }
    if (own == kNone) return;
    Bucket& in = buckets_[own];
    std::move(in.items.begin() + ownIndex + 1, in.items.begin() + in.count, in.items.begin() + ownIndex);
    Bucket& tail = buckets_[last];
    if (last != own) in.items[in.count - 1] = tail.items[tail.count - 1];
    --tail.count;
    if (tail.count == 0 && last != first) {
        buckets_[beforeLast].next = kNone;
        freeBuckets_.push_back(last);
    }
}

template <class Change> void SpatialHash::ForEachOwnItem(uint32_t id, Change&& change) {
    const CellRange& cells = entries_[id].cells;
    ForEachCell(cells.min, cells.max, [&](const glm::ivec3& cell) {
        for (uint32_t bucket = FirstBucketOf(cell); bucket != kNone; bucket = buckets_[bucket].next) {
            Bucket& in = buckets_[bucket];
            for (uint32_t i = 0; i < in.count; ++i)
                if (in.items[i].id == id) {
                    change(in.items[i]);
                    return;
                }
        }
    });
}

void SpatialHash::Place(uint32_t id, const Owner& owner, const WorldShape& shape, uint8_t layer) {
    if (id >= entries_.size()) entries_.resize(id + 1);
    const Aabb bounds = BoundsOf(shape);
    const std::optional<CellRange> cells = CellsOf(bounds);
    const bool fitsGrid = cells && cells->Count() <= kMaxCellsPerEntry;
    Entry& entry = entries_[id];
    const Item item = ItemOf(id, owner, shape, layer);
    const bool unchangedCells = fitsGrid && entry.where == Where::Grid && entry.cells == *cells;
    if (unchangedCells) {
        ForEachOwnItem(id, [&](Item& own) {
            const uint8_t firstOnAxes = own.firstOnAxes;
            own = item;
            own.firstOnAxes = firstOnAxes;
        });
    } else {
        Unlink(id);
        if (fitsGrid) {
            entry.where = Where::Grid;
            entry.cells = *cells;
            ++gridCount_;
            ForEachCell(cells->min, cells->max, [&](const glm::ivec3& cell) {
                Item inCell = item;
                inCell.firstOnAxes = AxesWhereLowest(cell, cells->min);
                AddItem(cell, inCell);
            });
        } else {
            entry.where = Where::Oversize;
            oversize_.push_back(id);
        }
    }
    entry.item = item;
    if (fitsGrid) {
        if (!gridBounds_) gridBounds_ = bounds;
        gridBounds_->min = glm::min(gridBounds_->min, bounds.min);
        gridBounds_->max = glm::max(gridBounds_->max, bounds.max);
    }
}

void SpatialHash::SetLayer(uint32_t id, uint8_t layer) {
    if (id >= entries_.size() || entries_[id].item.layer == layer) return;
    Entry& entry = entries_[id];
    entry.item.layer = layer;
    if (entry.where == Where::Grid) ForEachOwnItem(id, [&](Item& own) { own.layer = layer; });
}

void SpatialHash::Remove(uint32_t id) {
    if (id < entries_.size()) Unlink(id);
}

void SpatialHash::Unlink(uint32_t id) {
    Entry& entry = entries_[id];
    if (entry.where == Where::Grid) {
        ForEachCell(entry.cells.min, entry.cells.max,
                    [&](const glm::ivec3& cell) { RemoveItem(cell, id); });
        if (--gridCount_ == 0) gridBounds_.reset();
    } else if (entry.where == Where::Oversize) {
        EraseOne(oversize_, id);
    }
    entry.where = Where::Absent;
    entry.item.layer = kHidden;
}

} // namespace Engine
