#pragma once
#include "engine/text/Font.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine {

// Finds font faces through fontconfig and keeps each file face open once.
class FontLibrary {
public:
    static constexpr std::string_view kDefaultFamily = "Noto Sans CJK SC";
    static constexpr std::string_view kDefaultLanguage = "zh-cn";

    // The game's text face. When it is missing, logs an error and gives any sans face
    // instead; null only when the system has no usable font at all.
    static std::shared_ptr<FontFace> Default(bool bold = false);
    // The installed face of that family for the language (weight bold or regular); null
    // when fontconfig has only other families to offer.
    static std::shared_ptr<FontFace> Find(std::string_view family, std::string_view language, bool bold);
    // Find, or any sans face after an error naming what was missing.
    static std::shared_ptr<FontFace> FindOrFallback(std::string_view family, std::string_view language,
                                                    bool bold);
    // Opens a face of an explicit font file; null, with an error logged, when unreadable.
    static std::shared_ptr<FontFace> LoadFontFile(const std::filesystem::path& path, int faceIndex = 0);

    // Forgets every cached face (faces still held elsewhere stay open).
    static void Clear();
};

} // namespace Engine
