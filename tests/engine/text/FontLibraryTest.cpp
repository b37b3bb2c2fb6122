/*
 * Checks how FontLibrary finds and opens font faces, what it does when a family or file is
 * unusable, and how the metrics of a sized Font behave. The tests need the Noto Sans CJK
 * collection to be installed. Many checks compare pointers, because asking again for the same face
 * or size must give the same object.
 */
#include "TextTestSupport.h"

#include "engine/core/Log.h"

#include <fstream>
#include <unistd.h>

using namespace Engine;

namespace {

TEST(FontLibraryTest, DefaultIsTheSimplifiedChineseFaceOfTheCollection) {
    auto regular = FontLibrary::Default();
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->familyName(), "Noto Sans CJK SC");
    EXPECT_EQ(regular->styleName(), "Regular");
    EXPECT_EQ(regular->path().extension(), ".ttc");
    EXPECT_EQ(FontLibrary::Default(), regular) << "faces are opened once";

    auto bold = FontLibrary::Default(true);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->familyName(), "Noto Sans CJK SC");
    EXPECT_EQ(bold->styleName(), "Bold");
}

TEST(FontLibraryTest, ExplicitFileFaceIndexSelectsTheFace) {
    const auto path = FontLibrary::Default()->path();
    auto first = FontLibrary::LoadFontFile(path, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->familyName(), "Noto Sans CJK SC") << "the collection starts with another region's face";
    // Face 2 of the collection is the one that Default finds by name. Getting the same pointer
    // shows that both ways of loading share the faces already opened.
    EXPECT_EQ(FontLibrary::LoadFontFile(path, 2), FontLibrary::Default());
}

TEST(FontLibraryTest, MissingFamilyFallsBackToASansFaceWithAnError) {
    // Find only reports a missing family with null; replacing it is left to FindOrFallback.
    EXPECT_EQ(FontLibrary::Find("Hexvale Missing Sans", "en", false), nullptr);

    ScopedLogCapture log;
    auto fallback = FontLibrary::FindOrFallback("Hexvale Missing Sans", "en", false);
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback->familyName(), "Hexvale Missing Sans");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Hexvale Missing Sans' is not installed"));
    // Glyph index 0 is a font's missing-glyph entry, so any other index means that the letter
    // exists.
    EXPECT_NE(fallback->AtSize(16).GlyphIndexOf(U'A'), 0u) << "the fallback draws Latin text";
}

TEST(FontLibraryTest, UnreadableFilesAreErrors) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("hexvale-fonts-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto garbage = folder / "garbage.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(garbage) << "not a font at all";

    ScopedLogCapture log;
    EXPECT_EQ(FontLibrary::LoadFontFile(folder / "absent.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "absent.ttf"));
    EXPECT_EQ(FontLibrary::LoadFontFile(garbage), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "garbage.ttf"));
    // The file itself is good here; only the face index is out of range.
    EXPECT_EQ(FontLibrary::LoadFontFile(FontLibrary::Default()->path(), 99), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(FontTest, MetricsScaleWithPixelSize) {
    auto face = FontLibrary::Default();
    const Font& small = face->AtSize(16);
    const Font& large = face->AtSize(32);
    EXPECT_EQ(&face->AtSize(16), &small);
    EXPECT_GT(small.ascenderPixels(), 0.0f);
    // The descender is given as a positive distance below the baseline, so it can be added to the
    // ascender.
    EXPECT_GT(small.descenderPixels(), 0.0f);
    EXPECT_GE(small.lineHeightPixels(), small.ascenderPixels() + small.descenderPixels());
    // The tolerance of two pixels leaves room for metrics rounded separately at each size.
    EXPECT_NEAR(large.lineHeightPixels(), 2.0f * small.lineHeightPixels(), 2.0f);
    // A size that is too large is clamped, not refused.
    EXPECT_EQ(face->AtSize(100000).pixelSize(), FontFace::kMaxPixelSize);
}

} // namespace
