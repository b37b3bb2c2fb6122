/*
 * Caches rasterised glyphs in square pages of one byte per pixel. Get looks a glyph up by face,
 * size and index; on a miss Rasterise draws it, Allocate finds room on a page's shelves, and the
 * pixels are copied in. Each copy widens the page's dirty rectangle and raises the version
 * counters, so a user of the pages can tell what changed and then call ClearDirty.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/text/Font.h"

#include <algorithm>
#include <cstring>

namespace Engine {

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    // Sizes up to 512 take bits 28 to 37, below the face id at bit 40. Face 1, 16 px, glyph 5
    // packs to 2^40 + 2^32 + 5.
    uint64_t packed = (static_cast<uint64_t>(key.faceId) << 40) ^
                      (static_cast<uint64_t>(key.pixelSize) << 28) ^ key.glyphIndex;
    return std::hash<uint64_t>{}(packed);
}

GlyphAtlas::GlyphAtlas(int pageSizePixels) : pageSizePixels_(std::max(pageSizePixels, 16)) {}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, uint32_t glyphIndex) {
    const Key key{font.face().id(), glyphIndex, font.pixelSize()};
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    // Blank results are cached too, so a glyph that failed is neither tried nor warned about
    // again.
    return glyphs_.emplace(key, Rasterise(font, glyphIndex)).first->second;
}

AtlasGlyph GlyphAtlas::Rasterise(const Font& font, uint32_t glyphIndex) {
    AtlasGlyph glyph;
    GlyphBitmap bitmap;
    if (!font.RasteriseGlyph(glyphIndex, bitmap)) return glyph;
    glyph.bearingX = bitmap.bearingX;
    glyph.bearingY = bitmap.bearingY;
    if (bitmap.width == 0 || bitmap.height == 0) return glyph;
    const int width = bitmap.width;
    const int height = bitmap.height;
    // Must come before Allocate, which relies on a new page being large enough.
    if (width + 2 * kPaddingPixels > pageSizePixels_ || height + 2 * kPaddingPixels > pageSizePixels_) {
        Log::Warning("text: glyph " + std::to_string(glyphIndex) + " at " + std::to_string(font.pixelSize()) +
                     " px is larger than an atlas page; left blank");
        return glyph;
    }

    // The slot includes padding on all sides. Pages start zeroed and only the glyph itself is
    // copied, so the border stays blank between neighbours.
    const Slot spot = Allocate(width + 2 * kPaddingPixels, height + 2 * kPaddingPixels);
    AtlasPage& page = pages_[static_cast<size_t>(spot.page)];
    glyph.page = spot.page;
    glyph.x = spot.x + kPaddingPixels;
    glyph.y = spot.y + kPaddingPixels;
    glyph.width = width;
    glyph.height = height;
    for (int row = 0; row < height; ++row) {
        // Rows are copied singly because source rows lie pitch bytes apart, and page rows
        // sizePixels apart.
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        uint8_t* target = page.pixels.data() + static_cast<size_t>(glyph.y + row) * page.sizePixels + glyph.x;
        std::memcpy(target, source, static_cast<size_t>(width));
    }
    const float size = static_cast<float>(page.sizePixels);
    // On a 512 px page, x 64 and width 32 give u0 0.125 and u1 0.1875, the far edge being
    // exclusive.
    glyph.u0 = static_cast<float>(glyph.x) / size;
    glyph.v0 = static_cast<float>(glyph.y) / size;
    glyph.u1 = static_cast<float>(glyph.x + width) / size;
    glyph.v1 = static_cast<float>(glyph.y + height) / size;

    AtlasDirtyRect& dirty = page.dirtyRect;
    if (!page.dirty) {
        dirty = {glyph.x, glyph.y, width, height};
    } else {
        // The far edges are worked out before x and y move. Joining {10, 10, 20, 20} with a glyph
        // at {40, 5, 8, 8} gives {10, 5, 38, 25}.
        const int right = std::max(dirty.x + dirty.width, glyph.x + width);
        const int bottom = std::max(dirty.y + dirty.height, glyph.y + height);
        dirty.x = std::min(dirty.x, glyph.x);
        dirty.y = std::min(dirty.y, glyph.y);
        dirty.width = right - dirty.x;
        dirty.height = bottom - dirty.y;
    }
    page.dirty = true;
    ++page.version;
    ++version_;
    return glyph;
}

GlyphAtlas::Slot GlyphAtlas::Allocate(int width, int height) {
    // Earlier pages are tried first, so small glyphs still fill their gaps after a newer page
    // exists.
    for (size_t index = 0; index < pages_.size(); ++index) {
        int x = 0;
        int y = 0;
        if (AllocateOnPage(pages_[index], width, height, x, y)) return {static_cast<int>(index), x, y};
    }
    AtlasPage& page = AddPage();
    int x = 0;
    int y = 0;
    AllocateOnPage(page, width, height, x, y); // always fits: the caller checked against the page size
    return {static_cast<int>(pages_.size() - 1), x, y};
}

bool GlyphAtlas::AllocateOnPage(AtlasPage& page, int width, int height, int& x, int& y) {
    // The tightest shelf with room; a new shelf instead when that one would waste more than
    // a third of its height and the page has space left for one.
    AtlasPage::Shelf* tightest = nullptr;
    for (AtlasPage::Shelf& shelf : page.shelves) {
        const bool fits = shelf.height >= height && shelf.nextX + width <= page.sizePixels;
        if (fits && (!tightest || shelf.height < tightest->height)) tightest = &shelf;
    }
    // A 20 px slot accepts a shelf up to 30 px high; at 31 px, 11 would be wasted, more than a
    // third.
    AtlasPage::Shelf* best = tightest && tightest->height * 2 <= height * 3 ? tightest : nullptr;
    const bool roomForShelf = page.nextShelfY + height <= page.sizePixels && width <= page.sizePixels;
    if (!best && roomForShelf) {
        // A shelf is as high as the slot that opened it and never grows, so the next one can start
        // directly below.
        page.shelves.push_back({page.nextShelfY, height, 0});
        page.nextShelfY += height;
        best = &page.shelves.back();
    }
    // With no height left for a new shelf, a wasteful fit is still better than another page.
    if (!best) best = tightest;
    if (!best) return false;
    x = best->nextX;
    y = best->y;
    best->nextX += width;
    return true;
}

AtlasPage& GlyphAtlas::AddPage() {
    AtlasPage& page = pages_.emplace_back();
    page.sizePixels = pageSizePixels_;
    page.pixels.assign(static_cast<size_t>(pageSizePixels_) * static_cast<size_t>(pageSizePixels_), 0);
    return page;
}

void GlyphAtlas::ClearDirty(int page) {
    // An unknown page number is ignored. Pixels and versions stay as they are, and the next glyph
    // starts a new rectangle.
    if (page < 0 || page >= static_cast<int>(pages_.size())) return;
    pages_[static_cast<size_t>(page)].dirty = false;
    pages_[static_cast<size_t>(page)].dirtyRect = {};
}

} // namespace Engine
