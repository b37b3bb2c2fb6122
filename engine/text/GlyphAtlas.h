#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {

class Font;

// A glyph's place in the atlas and how to put it on the baseline.
struct AtlasGlyph {
    int page = -1;    // -1 for glyphs with no pixels (spaces)
    int x = 0, y = 0; // top-left of the bitmap in the page, pixels
    int width = 0, height = 0;
    int bearingX = 0;                                 // pen position to the bitmap's left edge, pixels
    int bearingY = 0;                                 // baseline up to the bitmap's top edge, pixels
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f; // v grows downwards with the rows
    bool HasPixels() const { return page >= 0; }
};

// Pixel rectangle of a page written since the renderer last uploaded it.
struct AtlasDirtyRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One square 8-bit coverage bitmap, rows top first, packed into shelves.
struct AtlasPage {
    int sizePixels = 0;
    std::vector<uint8_t> pixels;
    uint64_t version = 0; // moves on with every change of pixels
    bool dirty = false;
    AtlasDirtyRect dirtyRect;

    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
};

// CPU-side glyph atlas: glyphs are rasterised by the font backend on first use and kept, keyed by
// face, glyph index and pixel size. A full page starts another; the renderer uploads a page
// when its version moved and then calls ClearDirty.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSizePixels = 1024);

    // The glyph, rasterised and packed on first request. A glyph that cannot be rasterised or
    // is larger than a page comes back without pixels, once with a warning.
    const AtlasGlyph& Get(const Font& font, uint32_t glyphIndex);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    int pageSizePixels() const { return pageSizePixels_; }
    // Sum of the pages' versions: one number that moves whenever any page changes.
    uint64_t version() const { return version_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    void ClearDirty(int page);

    // Gap left around each glyph so that filtering never reads a neighbour.
    static constexpr int kPaddingPixels = 1;

private:
    struct Key {
        uint32_t faceId;
        uint32_t glyphIndex;
        int pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Slot {
        int page;
        int x;
        int y;
    };

    AtlasGlyph Rasterise(const Font& font, uint32_t glyphIndex);
    // A free spot for a padded width x height box; opens a page when none is left.
    Slot Allocate(int width, int height);
    static bool AllocateOnPage(AtlasPage& page, int width, int height, int& x, int& y);
    AtlasPage& AddPage();

    int pageSizePixels_;
    std::vector<AtlasPage> pages_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    uint64_t version_ = 0;
};

} // namespace Engine
