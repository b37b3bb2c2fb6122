#pragma once
#include "engine/assets/Asset.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageType.h"

#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The font of each language, as the font family a text label names ("Noto Sans CJK SC").
class LocalizationFontSO final : public Engine::Asset {
public:
    static constexpr std::string_view kTypeName = "LocalizationFontSO";

    std::string chineseFont;
    std::string chineseTraditionalFont;
    std::string englishFont;
    std::string japaneseFont;
    std::string koreanFont;
    std::string thaiFont;
    std::string VietnamFont;

    // The font of the language; null for a value that is no language.
    const std::string* FontFor(LanguageType language) const;

    static void Reflect(Engine::TypeBuilder<LocalizationFontSO>& type) {
        using F = LocalizationFontSO;
        type.Field("chineseFont", &F::chineseFont)
            .Field("chineseTraditionalFont", &F::chineseTraditionalFont)
            .Field("englishFont", &F::englishFont)
            .Field("japaneseFont", &F::japaneseFont)
            .Field("koreanFont", &F::koreanFont)
            .Field("thaiFont", &F::thaiFont)
            .Field("VietnamFont", &F::VietnamFont);
    }
};

} // namespace CorvoStudio::Frame::_02_Manager
