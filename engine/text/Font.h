#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_SizeRec_;
struct hb_face_t;
struct hb_font_t;

namespace Engine {

class Font;

// One glyph's 8-bit coverage as a backend rasterised it, rows top first, pitch bytes apart.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bearingX = 0; // pen position to the bitmap's left edge, pixels
    int bearingY = 0; // baseline up to the bitmap's top edge, pixels
    const uint8_t* buffer = nullptr; // valid until the next glyph is rasterised
    std::vector<uint8_t> coverage;   // the bytes, where the backend keeps its own copy
};

// One face of a font file (a .ttc holds several), shared by every size drawn from it.
class FontFace {
public:
    // Opens face faceIndex of the file; null, with an error logged, when it cannot be read.
    static std::shared_ptr<FontFace> Load(const std::filesystem::path& path, int faceIndex);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& familyName() const { return familyName_; }
    const std::string& styleName() const { return styleName_; }
    // Unique among the faces loaded by this process; part of a glyph's atlas key.
    uint32_t id() const { return id_; }

    // The face at a pixel size (clamped to [1, kMaxPixelSize]), made on first use and kept.
    Font& AtSize(int pixelSize);
    static constexpr int kMaxPixelSize = 512;

    FT_FaceRec_* ftFace() const { return ftFace_; }
    hb_face_t* hbFace() const { return hbFace_; }

private:
    FontFace(std::filesystem::path path, int faceIndex, FT_FaceRec_* ftFace);

    std::filesystem::path path_;
    int faceIndex_;
    std::string familyName_;
    std::string styleName_;
    uint32_t id_;
    FT_FaceRec_* ftFace_;
    hb_face_t* hbFace_;
    std::map<int, std::unique_ptr<Font>> sizes_; // destroyed before the face they use
};

// A face at one pixel size: metrics for laying out lines, HarfBuzz for shaping, FreeType
// for rasterising. Sizes of one face share its FreeType face, so each call that reads
// glyphs activates its own size first.
class Font {
public:
    Font(FontFace& face, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FontFace& face() const { return face_; }
    int pixelSize() const { return pixelSize_; }
    // Distances from the baseline, both positive, and the baseline-to-baseline distance.
    float ascenderPixels() const { return ascenderPixels_; }
    float descenderPixels() const { return descenderPixels_; }
    float lineHeightPixels() const { return lineHeightPixels_; }

    // Shaping positions come out in 26.6 fixed point (64 units a pixel).
    hb_font_t* hbFont() const { return hbFont_; }
    // Makes this size the one the shared FreeType face rasterises at.
    void Activate() const;
    // 0 (.notdef) when the face has no glyph for the code point.
    uint32_t GlyphIndexOf(char32_t codePoint) const;
    // Rasterises the glyph at this size; false, with a warning logged, when it cannot.
    bool RasteriseGlyph(uint32_t glyphIndex, GlyphBitmap& out) const;

private:
    FontFace& face_;
    int pixelSize_;
    FT_SizeRec_* ftSize_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    float ascenderPixels_ = 0.0f;
    float descenderPixels_ = 0.0f;
    float lineHeightPixels_ = 0.0f;
};

} // namespace Engine
