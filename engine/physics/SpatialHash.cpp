/*
 * Files entries by id into grid cells and answers which ones overlap a region. Place turns bounds
 * into a cell range and writes a copy of the id, layer bits and bounds into each of those cells,
 * while entries_ keeps the master record that Unlink later follows to find the copies again. A
 * query is BeginQuery followed by one or more Collect calls, which share a stamp so that an id
 * spread over several cells comes out once. Because the stamps live in the entries, two queries
 * cannot be interleaved.
 */
#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Cell coordinates fit in 21 bits each, so no key reaches the empty marker.
constexpr int kCellLimit = (1 << 20) - 1;
constexpr uint64_t kEmptyKey = UINT64_MAX;
constexpr size_t kFirstTableSize = 1024;

// Adding 2^20 makes each coordinate non-negative before packing: -1 becomes 1048575 and 0 becomes
// 1048576. The three fields fill 63 bits, so the top bit stays clear.
uint64_t CellKey(int x, int y, int z) {
    auto field = [](int value) { return static_cast<uint64_t>(value + (1 << 20)) & 0x1FFFFFu; };
    return field(x) << 42 | field(y) << 21 | field(z);
}

// Spreads neighbouring keys over the table (a 64-bit finaliser).
size_t Spread(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<size_t>(key);
}

// NaN has to be caught here because it would pass both limit comparisons in CellsOf and then be
// converted to an integer.
bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The last id fills the gap, so removal shifts nothing but the order of the list is not kept.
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
    // With cells of 2 units, a board from y = -0.1 to 0.1 gives floor(0.45) and floor(0.55), both
    // cell 0. Without the added half it would cover cells -1 and 0.
    const glm::vec3 high = glm::floor(region.max * cellsPerUnit_ + 0.5f);
    // The range is tested while the values are still floats, since converting a float too large
    // for an int is undefined.
    const float limit = static_cast<float>(kCellLimit);
    for (int axis = 0; axis < 3; ++axis)
        if (low[axis] < -limit || high[axis] > limit) return std::nullopt;
    return CellRange{glm::ivec3(low), glm::ivec3(high)};
}

uint32_t SpatialHash::FindCell(uint64_t key) const {
    if (table_.empty()) return kNone;
    const size_t mask = table_.size() - 1;
    // Linear probing: the mask wraps the slot at the table's end, which works because the length
    // is a power of two. The search ends because at least half of the slots are empty.
    for (size_t slot = Spread(key) & mask;; slot = (slot + 1) & mask) {
        if (table_[slot].key == key) return table_[slot].firstBucket;
        if (table_[slot].key == kEmptyKey) return kNone;
    }
}

uint32_t SpatialHash::FindOrAddCell(uint64_t key) {
    // Growth comes before probing so that the slot found stays valid. The first call sees 2 > 0
    // and makes 1024 slots; with 512 in use, 1026 > 1024 doubles them.
    if ((usedTableSlots_ + 1) * 2 > table_.size()) GrowTable();
    const size_t mask = table_.size() - 1;
    size_t slot = Spread(key) & mask;
    for (; table_[slot].key != kEmptyKey; slot = (slot + 1) & mask)
        if (table_[slot].key == key) return table_[slot].firstBucket;
    // A cell once used keeps its first bucket, so no slot is ever emptied again.
    const uint32_t bucket = NewBucket();
    table_[slot] = {key, bucket};
    ++usedTableSlots_;
    return bucket;
}

void SpatialHash::GrowTable() {
    std::vector<TableSlot> old(std::max(kFirstTableSize, table_.size() * 2), TableSlot{kEmptyKey, kNone});
    old.swap(table_);
    const size_t mask = table_.size() - 1;
    // Each key is probed afresh because the longer mask changes its home slot. Buckets stay where
    // they are; just the slots naming them move.
    for (const TableSlot& entry : old) {
        if (entry.key == kEmptyKey) continue;
        size_t slot = Spread(entry.key) & mask;
        while (table_[slot].key != kEmptyKey) slot = (slot + 1) & mask;
        table_[slot] = entry;
    }
}

uint32_t SpatialHash::NewBucket() {
    if (!freeBuckets_.empty()) {
        const uint32_t bucket = freeBuckets_.back();
        freeBuckets_.pop_back();
        // A recycled bucket still holds its old link and count. Its old items may stay, as nothing
        // reads past count.
        buckets_[bucket].next = kNone;
        buckets_[bucket].count = 0;
        return bucket;
    }
    buckets_.emplace_back();
    return static_cast<uint32_t>(buckets_.size() - 1);
}

void SpatialHash::AddItem(uint64_t key, const CellItem& item) {
    uint32_t bucket = FindOrAddCell(key);
    // Chains are packed, so only the last bucket can have room; the walk stops there or links a
    // new one after it.
    while (buckets_[bucket].count == kBucketItems) {
        if (buckets_[bucket].next == kNone) {
            const uint32_t added = NewBucket(); // may move the pool: index again below
            buckets_[bucket].next = added;
        }
        bucket = buckets_[bucket].next;
    }
    Bucket& into = buckets_[bucket];
    into.items[into.count++] = item;
}

// The chain stays packed: the id's item takes the chain's last item, and a last bucket
// left empty (not the cell's first) goes back to the pool.
void SpatialHash::RemoveItem(uint64_t key, uint32_t id) {
    const uint32_t first = FindCell(key);
    if (first == kNone) return;
    CellItem* own = nullptr;
    uint32_t last = first;
    uint32_t beforeLast = kNone;
    // The walk continues after the id is found, because the chain's last bucket and the one before
    // it are needed for the swap below.
    for (uint32_t bucket = first; bucket != kNone; bucket = buckets_[bucket].next) {
        Bucket& in = buckets_[bucket];
        for (uint32_t i = 0; i < in.count && !own; ++i)
            if (in.items[i].id == id) own = &in.items[i];
        if (in.next != kNone) beforeLast = bucket;
        last = bucket;
    }
    if (!own) return;
    // If the id's item is itself the last one, it is copied onto itself and the lower count drops
    // it.
    Bucket& tail = buckets_[last];
    *own = tail.items[--tail.count];
    // The first bucket stays even when empty because the table slot still names it. For any other
    // last bucket, beforeLast was set during the walk.
    if (tail.count == 0 && last != first) {
        buckets_[beforeLast].next = kNone;
        freeBuckets_.push_back(last);
    }
}

// The return inside the lambda ends the search of one cell, and the next cell follows. An id has
// one item per cell, so nothing is missed.
template <class Change> void SpatialHash::ForEachOwnItem(uint32_t id, Change&& change) {
    const CellRange& cells = entries_[id].cells;
    ForEachCell(cells.min, cells.max, [&](uint64_t key) {
        for (uint32_t bucket = FindCell(key); bucket != kNone; bucket = buckets_[bucket].next) {
            Bucket& in = buckets_[bucket];
            for (uint32_t i = 0; i < in.count; ++i)
                if (in.items[i].id == id) {
                    change(in.items[i]);
                    return;
                }
        }
    });
}

void SpatialHash::Place(uint32_t id, const Aabb& bounds, uint32_t layerBits) {
    // Ids index the array directly, so memory follows the largest id placed, not the number of
    // entries.
    if (id >= entries_.size()) entries_.resize(id + 1);
    const std::optional<CellRange> cells = CellsOf(bounds);
    bool fitsGrid = false;
    if (cells) {
        const glm::ivec3 span = cells->max - cells->min + 1;
        // A span of 4 x 4 x 4 is 64 cells and still fits; 5 x 4 x 4 is 80 and goes oversize. The
        // product is taken in 64 bits because large spans would overflow an int.
        fitsGrid = static_cast<int64_t>(span.x) * span.y * span.z <= kMaxCellsPerEntry;
    }
    Entry& entry = entries_[id];
    // An entry that moves within the same cells just has its copies rewritten, leaving chains and
    // counts alone.
    const bool unchangedCells = fitsGrid && entry.where == Where::Grid && entry.cells == *cells;
    if (unchangedCells) {
        ForEachOwnItem(id, [&](CellItem& item) {
            item.bounds = bounds;
            item.layerBits = layerBits;
        });
    } else {
        // This must run before entry.cells is overwritten, since the old range is the only record
        // of where the copies are. For a new id it changes no list.
        Unlink(id);
        if (fitsGrid) {
            entry.where = Where::Grid;
            entry.cells = *cells;
            ++gridCount_;
            ForEachCell(cells->min, cells->max, [&](uint64_t key) { AddItem(key, {id, layerBits, bounds}); });
        } else {
            entry.where = Where::Oversize;
            oversize_.push_back(id);
        }
    }
    // Set after Unlink, which clears the layer bits.
    entry.bounds = bounds;
    entry.layerBits = layerBits;
    if (fitsGrid) {
        // Unlink may have just emptied the grid and reset these bounds, in which case they start
        // again from this entry.
        if (!gridBounds_) gridBounds_ = bounds;
        gridBounds_->min = glm::min(gridBounds_->min, bounds.min);
        gridBounds_->max = glm::max(gridBounds_->max, bounds.max);
    }
}

void SpatialHash::SetLayerBits(uint32_t id, uint32_t layerBits) {
    if (id >= entries_.size() || entries_[id].layerBits == layerBits) return;
    Entry& entry = entries_[id];
    entry.layerBits = layerBits;
    // An oversize entry has no copies in cells, so the master record is enough.
    if (entry.where == Where::Grid) ForEachOwnItem(id, [&](CellItem& item) { item.layerBits = layerBits; });
}

void SpatialHash::Remove(uint32_t id) {
    if (id < entries_.size()) Unlink(id);
}

void SpatialHash::Unlink(uint32_t id) {
    Entry& entry = entries_[id];
    if (entry.where == Where::Grid) {
        ForEachCell(entry.cells.min, entry.cells.max, [&](uint64_t key) { RemoveItem(key, id); });
        // Emptying the grid is the one moment when the bounds can shrink without reading every
        // entry.
        if (--gridCount_ == 0) gridBounds_.reset();
    } else if (entry.where == Where::Oversize) {
        EraseOne(oversize_, id);
    }
    entry.where = Where::Absent;
    entry.layerBits = 0;
}

// Raising the stamp makes all earlier marks stale without touching the entries. Zero is skipped
// because new entries start with it and would look already collected.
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

void SpatialHash::Collect(const Aabb& region, uint32_t mask, std::vector<uint32_t>& out) {
    if (!gridBounds_ || !gridBounds_->Overlaps(region)) return;
    // Clipping keeps a huge or even infinite region from walking cells where nothing was ever
    // filed.
    const Aabb clipped{glm::max(region.min, gridBounds_->min), glm::min(region.max, gridBounds_->max)};
    const std::optional<CellRange> cells = CellsOf(clipped);
    const glm::ivec3 span = cells ? cells->max - cells->min + 1 : glm::ivec3(0);
    // A clipped region of 10 x 1 x 10 is 100 cells: with 40 entries in the grid the entries are
    // read, with 200 the cells are.
    const bool fewerEntriesThanCells =
        !cells || static_cast<int64_t>(span.x) * span.y * span.z > static_cast<int64_t>(gridCount_);
    if (fewerEntriesThanCells) { // a region wider than the crowd: reading every entry is cheaper
        for (uint32_t id = 0; id < entries_.size(); ++id) {
            const Entry& entry = entries_[id];
            // The array also holds absent and oversize ids, which must not be reported as grid
            // ids.
            if (entry.where == Where::Grid && (entry.layerBits & mask) && entry.bounds.Overlaps(region) &&
                TakeForThisQuery(id))
                out.push_back(id);
        }
        return;
    }
    ForEachCell(cells->min, cells->max, [&](uint64_t key) {
        for (uint32_t bucket = FindCell(key); bucket != kNone; bucket = buckets_[bucket].next) {
            const Bucket& in = buckets_[bucket];
            for (uint32_t i = 0; i < in.count; ++i) {
                const CellItem& item = in.items[i];
                // Sharing a cell does not prove overlap, so the bounds are tested too. Taking the
                // id comes last because it reads and marks the entry, which misses never need to
                // touch.
                if ((item.layerBits & mask) && item.bounds.Overlaps(region) && TakeForThisQuery(item.id))
                    out.push_back(item.id);
            }
        }
    });
}

} // namespace Engine
