/*
 * Maps a language to the matching font field, returning a pointer into the asset itself, so it is
 * valid only while the asset lives.
 */
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationFontSO.h"

namespace CorvoStudio::Frame::_02_Manager {

const std::string* LocalizationFontSO::FontFor(LanguageType language) const {
    switch (language) {
    case LanguageType::Chinese:
        return &chineseFont;
    case LanguageType::English:
        return &englishFont;
    case LanguageType::Japanese:
        return &japaneseFont;
    case LanguageType::Korean:
        return &koreanFont;
    case LanguageType::Thai:
        return &thaiFont;
    case LanguageType::Vietnamese:
        return &VietnamFont;
    case LanguageType::ChineseTraditional:
        return &chineseTraditionalFont;
    }
    // Reached only by a number outside the enumeration, such as 7 cast to LanguageType.
    return nullptr;
}

} // namespace CorvoStudio::Frame::_02_Manager
