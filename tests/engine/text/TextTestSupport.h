/*
 * Base fixture for the text tests: it loads the default font, makes settings around it and builds
 * layouts into an atlas that the test's layouts share. SetUp has to run before Settings, which
 * copies the font pointer into what it returns.
 */
#pragma once
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

namespace EngineTest {

// The game's font and a fresh atlas per test.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        face = Engine::FontLibrary::Default();
        ASSERT_NE(face, nullptr);
        // Glyph checks and measured widths depend on the font, so another default font stops the
        // test here.
        ASSERT_EQ(face->familyName(), "Noto Sans CJK SC") << "fonts-noto-cjk is part of the setup";
    }

    Engine::TextSettings Settings(float boxWidth, float boxHeight, int sizePixels = 20) const {
        Engine::TextSettings settings;
        settings.font = face;
        settings.fontSizePixels = sizePixels;
        settings.boxWidthPixels = boxWidth;
        settings.boxHeightPixels = boxHeight;
        return settings;
    }

    Engine::TextLayout Build(std::string_view text, const Engine::TextSettings& settings) {
        return Engine::TextLayout::Build(text, settings, atlas);
    }

    // Unwrapped width of a string at the settings' size.
    float WidthOf(std::string_view text, Engine::TextSettings settings) {
        // The settings come in by value, so turning wrapping off here leaves the caller's copy
        // unchanged.
        settings.horizontalOverflow = Engine::HorizontalOverflow::Overflow;
        return Build(text, settings).preferredWidth;
    }

    std::shared_ptr<Engine::FontFace> face;
    Engine::GlyphAtlas atlas;
};

} // namespace EngineTest
