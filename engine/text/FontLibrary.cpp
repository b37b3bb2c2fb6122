/*
 * Turns a family name, language and weight into a loaded face, using fontconfig to find the file
 * and caches to avoid loading it twice. Find and FindOrFallback go through Match to LoadFontFile,
 * so requests that lead to the same file and face index share one FontFace. Default has a second
 * cache, by weight, which also saves the fontconfig query. The caches are plain maps without a
 * lock, so calls must not overlap between threads.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Engine {
namespace {

struct FontMatch {
    std::filesystem::path path;
    int faceIndex = 0;
    // Tells a real hit from a substitute, since fontconfig answers with another family when the
    // requested one is missing.
    bool familyMatches = false;
    std::string family;
};

// The face index is part of the key because one .ttc file holds several faces.
std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>>& FileCache() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> cache;
    return cache;
}

std::map<bool, std::shared_ptr<FontFace>>& DefaultCache() {
    static std::map<bool, std::shared_ptr<FontFace>> cache;
    return cache;
}

bool SameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because tolower is undefined for negative values, which a plain
               // char can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// fontconfig's best match for the request; it always offers something when any font exists.
std::optional<FontMatch> Match(std::string_view family, std::string_view language, bool bold) {
    // The start is tried once, and a failure is remembered for later calls.
    static const bool started = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini); // hands fontconfig's caches back, so leak checks stay quiet
        return true;
    }();
    if (!started) {
        Log::Error("text: fontconfig failed to start");
        return std::nullopt;
    }
    // Copied because fontconfig needs NUL-terminated text, which a string_view does not promise.
    const std::string familyText(family);
    const std::string languageText(language);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    if (!languageText.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(languageText.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // FontFace::Load rejects fonts that are not scalable, so the request asks for a scalable one.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been made: the first applies the system's and
    // user's font rules, the second fills in properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;

    std::optional<FontMatch> match;
    FcChar8* file = nullptr;
    // The strings read here belong to found, so they are copied into match before found is
    // destroyed.
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        match.emplace();
        match->path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) match->faceIndex = index;
        FcChar8* name = nullptr;
        // A font can list several family names, for instance in different languages, and a match
        // on any of them counts. The first is the one kept in family.
        for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            const std::string_view candidate(reinterpret_cast<const char*>(name));
            if (i == 0) match->family = candidate;
            if (SameFamily(candidate, family)) match->familyMatches = true;
        }
    }
    FcPatternDestroy(found);
    return match;
}

} // namespace

std::shared_ptr<FontFace> FontLibrary::Default(bool bold) {
    auto& cached = DefaultCache()[bold];
    // A null result is not treated as cached, so the next call searches again and logs again.
    if (!cached) cached = FindOrFallback(kDefaultFamily, kDefaultLanguage, bold);
    return cached;
}

std::shared_ptr<FontFace> FontLibrary::Find(std::string_view family, std::string_view language, bool bold) {
    const std::optional<FontMatch> match = Match(family, language, bold);
    // A substitute is turned down here, which leaves the choice of a fallback to the caller.
    if (!match || !match->familyMatches) return nullptr;
    return LoadFontFile(match->path, match->faceIndex);
}

std::shared_ptr<FontFace> FontLibrary::FindOrFallback(std::string_view family, std::string_view language,
                                                      bool bold) {
    if (auto face = Find(family, language, bold)) return face;
    // familyMatches is not checked this time: "sans-serif" is a generic name, and the font chosen
    // for it usually has a name of its own.
    const std::optional<FontMatch> fallback = Match("sans-serif", language, bold);
    std::shared_ptr<FontFace> face = fallback ? LoadFontFile(fallback->path, fallback->faceIndex) : nullptr;
    if (face) {
        Log::Error("font '" + std::string(family) + "' is not installed; using '" + face->familyName() +
                   "' instead");
    } else {
        Log::Error("font '" + std::string(family) + "' is not installed and no fallback font was found");
    }
    return face;
}

std::shared_ptr<FontFace> FontLibrary::LoadFontFile(const std::filesystem::path& path, int faceIndex) {
    auto& cached = FileCache()[{path.string(), faceIndex}];
    // A failed load leaves a null entry, so the file is tried again on the next request.
    if (!cached) cached = FontFace::Load(path, faceIndex);
    return cached;
}

void FontLibrary::Clear() {
    // Both caches hold references to the same faces, so both must be emptied to let them go. A
    // face still held elsewhere lives on, and loading its file again makes a separate FontFace
    // with a new id.
    FileCache().clear();
    DefaultCache().clear();
}

} // namespace Engine
