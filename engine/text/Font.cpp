/*
 * Opens font faces with FreeType, wraps them for HarfBuzz and hands out one Font per pixel size,
 * which supplies line metrics, a shaping font and glyph bitmaps. A FontFace owns the library
 * handles and the Fonts made from it, so it must outlive any use of them. All sizes share one
 * FreeType face with a single active size, so a Font activates its own before loading a glyph. The
 * bitmap it returns is borrowed from that face and must be copied before the next glyph is loaded.
 */
#include "engine/text/Font.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <hb-ft.h>
#include <hb.h>
#include <string>

namespace Engine {
namespace {

// The process's FreeType instance; text runs on the main thread only. It lives as long as
// the process so that faces held by statics can still close at exit.
FT_Library FreeType() {
    // The initialiser runs once, so a failed start is logged once and never retried; Load then
    // returns null each time.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) Log::Error("text: FreeType failed to start");
        return created;
    }();
    return library;
}

// FreeType's own wording for its error codes.
std::string FreeTypeErrorText(FT_Error error) {
#undef FTERRORS_H_
// FreeType's error header is a list of macro calls. Undefining its include guard lets it be
// included again, and these definitions turn each call into a table row of code and text. The
// closing row has a null text, which the loop skips.
#define FT_ERRORDEF(code, value, text) {value, text},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST                                                                                    \
    { 0, nullptr }                                                                                           \
    }                                                                                                        \
    ;
    static const struct {
        int code;
        const char* text;
    } kErrors[] =
#include FT_ERRORS_H
        for (const auto& entry : kErrors) if (entry.text && entry.code == error) return entry.text;
    return "FreeType error " + std::to_string(error);
}

// Converts 26.6 fixed point to pixels: 928 / 64 = 14.5.
float FromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

} // namespace

std::shared_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, int faceIndex) {
    FT_Library library = FreeType();
    if (!library) return nullptr;
    FT_Face ftFace = nullptr;
    if (const FT_Error error = FT_New_Face(library, path.c_str(), faceIndex, &ftFace); error != 0) {
        Log::Error("font '" + path.string() + "' face " + std::to_string(faceIndex) + ": cannot open (" +
                   FreeTypeErrorText(error) + ")");
        return nullptr;
    }
    // Bitmap-only faces cannot be drawn at any size asked for. No FontFace owns the handle yet, so
    // it is closed here.
    if (!FT_IS_SCALABLE(ftFace)) {
        Log::Error("font '" + path.string() + "': not a scalable font");
        FT_Done_Face(ftFace);
        return nullptr;
    }
    return std::shared_ptr<FontFace>(new FontFace(path, faceIndex, ftFace));
}

// Takes over ftFace, which the destructor closes; the HarfBuzz face holds a reference of its own.
// FreeType may give null names, kept here as empty strings.
FontFace::FontFace(std::filesystem::path path, int faceIndex, FT_FaceRec_* ftFace)
    : path_(std::move(path)), faceIndex_(faceIndex), ftFace_(ftFace),
      hbFace_(hb_ft_face_create_referenced(ftFace)) {
    static uint32_t nextId = 1;
    id_ = nextId++;
    familyName_ = ftFace->family_name ? ftFace->family_name : "";
    styleName_ = ftFace->style_name ? ftFace->style_name : "";
}

FontFace::~FontFace() {
    // Each Font frees its FreeType size, which needs the face still open. Left to member
    // destruction, the sizes would go after FT_Done_Face.
    sizes_.clear();
    hb_face_destroy(hbFace_);
    FT_Done_Face(ftFace_);
}

Font& FontFace::AtSize(int pixelSize) {
    // Clamping comes before the lookup, so out-of-range sizes share an entry: 0 gives the 1 px
    // font and 9999 the 512 px one.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& font = sizes_[pixelSize];
    if (!font) font = std::make_unique<Font>(*this, pixelSize);
    return *font;
}

Font::Font(FontFace& face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
    FT_Face ftFace = face.ftFace();
    FT_New_Size(ftFace, &ftSize_);
    // FT_Set_Pixel_Sizes changes the active size, so without this step it would resize another
    // Font of the same face.
    FT_Activate_Size(ftSize_);
    FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize));
    const FT_Size_Metrics& metrics = ftFace->size->metrics;
    ascenderPixels_ = FromFixed(metrics.ascender);
    descenderPixels_ = -FromFixed(metrics.descender);
    // Keeps lines from overlapping when the font's own height is too small: ascender 14.5,
    // descender 4 and height 18 give 18.5.
    lineHeightPixels_ = std::max(FromFixed(metrics.height), ascenderPixels_ + descenderPixels_);

    hbFont_ = hb_font_create(face.hbFace());
    // Makes HarfBuzz report 26.6 units: at 16 px one em is 1024.
    hb_font_set_scale(hbFont_, pixelSize * 64, pixelSize * 64);
}

Font::~Font() {
    hb_font_destroy(hbFont_);
    if (ftSize_) FT_Done_Size(ftSize_);
}

void Font::Activate() const {
    if (ftSize_) FT_Activate_Size(ftSize_);
}

bool Font::RasteriseGlyph(uint32_t glyphIndex, GlyphBitmap& out) const {
    Activate();
    FT_Face ftFace = face_.ftFace();
    // Light hinting moves outlines vertically only, so shaped advances still hold.
    if (FT_Load_Glyph(ftFace, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        Log::Warning("text: cannot rasterise glyph " + std::to_string(glyphIndex) + " of '" + face_.familyName() + "'");
        return false;
    }
    const FT_GlyphSlot slot = ftFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    // A glyph with no ink, such as a space, succeeds with its bearings set. Width and height are
    // left untouched, so callers should pass a fresh GlyphBitmap.
    if (bitmap.width == 0 || bitmap.rows == 0) return true;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        Log::Warning("text: glyph " + std::to_string(glyphIndex) + " of '" + face_.familyName() +
                     "' is not a grey bitmap; left blank");
        return true;
    }
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.pitch = bitmap.pitch;
    out.buffer = bitmap.buffer;
    return true;
}

// Maps the code point alone, without shaping. The mapping does not depend on size, so no Activate
// is needed.
uint32_t Font::GlyphIndexOf(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hbFont_, codePoint, &glyph) ? glyph : 0;
}

} // namespace Engine
