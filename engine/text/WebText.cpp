// The browser's text backend: the page loads the game's font (a subset holding the glyphs the
// game's texts use) as the CSS family "HexvaleText", and a 2D canvas measures and draws each
// glyph. A glyph is named by its code point; the atlas, layout, line breaking and rich text
// are the same as on the desktop.
#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextShaper.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>
#include <map>
#include <unordered_map>

namespace Engine {
namespace {

constexpr const char* kRegularFile = "/fonts/HexvaleText-Regular.otf";
constexpr const char* kBoldFile = "/fonts/HexvaleText-Bold.otf";

// Sets the canvas that measures and draws glyphs (made on first use) to the font at the size;
// the other calls below draw with what it set.
EM_JS(void, hexvale_text_context, (int pixelSize, int bold), {
    if (!Module.hexvaleTextCanvas) {
        Module.hexvaleTextCanvas = document.createElement('canvas');
        Module.hexvaleTextCanvas.width = 64;
        Module.hexvaleTextCanvas.height = 64;
        Module.hexvaleText = Module.hexvaleTextCanvas.getContext('2d', {willReadFrequently: true});
    }
    const context = Module.hexvaleText;
    context.font = (bold ? '700 ' : '400 ') + pixelSize + 'px HexvaleText, sans-serif';
    context.textBaseline = 'alphabetic';
    context.textAlign = 'left';
});

// The font's ascent and descent at the size, into metrics[0..1].
EM_JS(void, hexvale_font_metrics, (float* metrics), {
    const measured = Module.hexvaleText.measureText('Hg');
    HEAPF32[metrics >> 2] = measured.fontBoundingBoxAscent;
    HEAPF32[(metrics >> 2) + 1] = measured.fontBoundingBoxDescent;
});

EM_JS(float, hexvale_glyph_advance, (int codePoint), {
    return Module.hexvaleText.measureText(String.fromCodePoint(codePoint)).width;
});

// Draws the glyph and keeps its coverage, cropped to its ink, for hexvale_glyph_take; box gets
// width, height, bearing x (pen to left edge) and bearing y (baseline up to top edge).
EM_JS(void, hexvale_glyph_draw, (int codePoint, int* box), {
    const text = String.fromCodePoint(codePoint);
    const measured = Module.hexvaleText.measureText(text);
    const pad = 2;
    const left = Math.ceil(measured.actualBoundingBoxLeft) + pad;
    const top = Math.ceil(measured.actualBoundingBoxAscent) + pad;
    const width = Math.max(1, left + Math.ceil(measured.actualBoundingBoxRight) + pad);
    const height = Math.max(1, top + Math.ceil(measured.actualBoundingBoxDescent) + pad);
    const canvas = Module.hexvaleTextCanvas;
    if (canvas.width < width || canvas.height < height) {
        const font = Module.hexvaleText.font; // a resized canvas forgets its state
        canvas.width = Math.max(canvas.width, width);
        canvas.height = Math.max(canvas.height, height);
        Module.hexvaleText.font = font;
    }
    const context = Module.hexvaleText;
    context.clearRect(0, 0, width, height);
    context.fillStyle = '#fff';
    context.fillText(text, left, top);
    const pixels = context.getImageData(0, 0, width, height).data;
    let x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x)
            if (pixels[(y * width + x) * 4 + 3] > 0) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                if (y > y1) y1 = y;
            }
    const inkWidth = x1 >= x0 ? x1 - x0 + 1 : 0;
    const inkHeight = y1 >= y0 ? y1 - y0 + 1 : 0;
    const coverage = new Uint8Array(inkWidth * inkHeight);
    for (let y = 0; y < inkHeight; ++y)
        for (let x = 0; x < inkWidth; ++x) coverage[y * inkWidth + x] = pixels[((y + y0) * width + x + x0) * 4 + 3];
    Module.hexvaleGlyph = coverage;
    HEAP32[box >> 2] = inkWidth;
    HEAP32[(box >> 2) + 1] = inkHeight;
    HEAP32[(box >> 2) + 2] = x0 - left;
    HEAP32[(box >> 2) + 3] = top - y0;
});

EM_JS(void, hexvale_glyph_take, (uint8_t* target), {
    HEAPU8.set(Module.hexvaleGlyph, target);
    Module.hexvaleGlyph = null;
});

bool IsBoldFile(const std::filesystem::path& path) {
    return path.filename().string().find("Bold") != std::string::npos;
}

std::map<std::string, std::shared_ptr<FontFace>>& Faces() {
    static std::map<std::string, std::shared_ptr<FontFace>> faces;
    return faces;
}

// Advances by size and code point: a canvas measure crosses into the browser, a lookup does not.
std::unordered_map<uint64_t, float>& Advances() {
    static std::unordered_map<uint64_t, float> advances;
    return advances;
}

float AdvanceOf(const Font& font, char32_t codePoint) {
    const bool bold = font.face().styleName() == "Bold";
    const uint64_t key = (static_cast<uint64_t>(font.pixelSize()) << 33) | (static_cast<uint64_t>(bold) << 32) | codePoint;
    auto [found, added] = Advances().try_emplace(key, 0.0f);
    if (added) {
        hexvale_text_context(font.pixelSize(), bold);
        found->second = hexvale_glyph_advance(static_cast<int>(codePoint));
    }
    return found->second;
}

// Marks that draw on the character before them, and joiners: one cluster with it.
bool JoinsPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);
}

} // namespace

std::shared_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, int faceIndex) {
    return std::shared_ptr<FontFace>(new FontFace(path, faceIndex, nullptr));
}

FontFace::FontFace(std::filesystem::path path, int faceIndex, FT_FaceRec_* ftFace)
    : path_(std::move(path)), faceIndex_(faceIndex), ftFace_(ftFace), hbFace_(nullptr) {
    static uint32_t nextId = 1;
    id_ = nextId++;
    familyName_ = std::string(FontLibrary::kDefaultFamily);
    styleName_ = IsBoldFile(path_) ? "Bold" : "Regular";
}

FontFace::~FontFace() {
    sizes_.clear();
}

Font& FontFace::AtSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& font = sizes_[pixelSize];
    if (!font) font = std::make_unique<Font>(*this, pixelSize);
    return *font;
}

Font::Font(FontFace& face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
    float metrics[2] = {0.0f, 0.0f};
    hexvale_text_context(pixelSize, face.styleName() == "Bold");
    hexvale_font_metrics(metrics);
    ascenderPixels_ = metrics[0];
    descenderPixels_ = metrics[1];
    lineHeightPixels_ = ascenderPixels_ + descenderPixels_;
}

Font::~Font() = default;

void Font::Activate() const {}

uint32_t Font::GlyphIndexOf(char32_t codePoint) const {
    return static_cast<uint32_t>(codePoint);
}

bool Font::RasteriseGlyph(uint32_t glyphIndex, GlyphBitmap& out) const {
    int box[4] = {0, 0, 0, 0};
    const bool bold = face_.styleName() == "Bold";
    hexvale_text_context(pixelSize_, bold);
    hexvale_glyph_draw(static_cast<int>(glyphIndex), box);
    out.width = box[0];
    out.height = box[1];
    out.bearingX = box[2];
    out.bearingY = box[3];
    out.pitch = out.width;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    hexvale_glyph_take(out.coverage.data());
    out.buffer = out.coverage.data();
    return true;
}

std::shared_ptr<FontFace> FontLibrary::Default(bool bold) {
    return LoadFontFile(bold ? kBoldFile : kRegularFile);
}

// Every family is the one subset the page loaded: it holds every glyph the game's texts use.
std::shared_ptr<FontFace> FontLibrary::Find(std::string_view, std::string_view, bool bold) {
    return Default(bold);
}

std::shared_ptr<FontFace> FontLibrary::FindOrFallback(std::string_view, std::string_view, bool bold) {
    return Default(bold);
}

std::shared_ptr<FontFace> FontLibrary::LoadFontFile(const std::filesystem::path& path, int faceIndex) {
    auto& cached = Faces()[path.string() + "#" + std::to_string(faceIndex)];
    if (!cached) cached = FontFace::Load(path, faceIndex);
    return cached;
}

void FontLibrary::Clear() {
    Faces().clear();
}

ShapedParagraph ShapeParagraph(const StyledText& text, size_t start, size_t end, const FontForStyle& fontFor) {
    ShapedParagraph out;
    out.start = start;
    out.end = end;
    int run = 0;
    for (const StyledText::Span& span : text.spans) {
        const size_t spanStart = std::max(span.start, start);
        const size_t spanEnd = std::min(span.end, end);
        if (spanStart >= spanEnd) continue;
        const Font& font = fontFor(span.style);
        for (size_t at = spanStart; at < spanEnd;) {
            const size_t here = at;
            const char32_t codePoint = Utf8::Decode(text.plain, at);
            ShapedGlyph glyph;
            glyph.glyphIndex = static_cast<uint32_t>(codePoint);
            glyph.advancePixels = AdvanceOf(font, codePoint);
            if (JoinsPrevious(codePoint) && !out.clusters.empty() && out.clusters.back().run == run) {
                ShapedCluster& cluster = out.clusters.back();
                cluster.end = at;
                ++cluster.glyphCount;
                cluster.advancePixels += glyph.advancePixels;
                out.glyphs.push_back(glyph);
                continue;
            }
            ShapedCluster cluster;
            cluster.start = here;
            cluster.end = at;
            cluster.firstGlyph = out.glyphs.size();
            cluster.glyphCount = 1;
            cluster.advancePixels = glyph.advancePixels;
            cluster.run = run;
            cluster.font = &font;
            cluster.style = span.style;
            out.clusters.push_back(cluster);
            out.glyphs.push_back(glyph);
        }
        ++run;
    }
    return out;
}

} // namespace Engine
