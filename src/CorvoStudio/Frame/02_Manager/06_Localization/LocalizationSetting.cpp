/*
 * Resolves bag, key and language one level at a time, giving null at the first level that has no
 * match.
 */
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationSetting.h"

namespace CorvoStudio::Frame::_02_Manager {

const ILanguage_Content* LocalizationSetting::FindContent(std::string_view bagName,
                                                          std::string_view contentKey,
                                                          LanguageType languageType) const {
    const auto bag = dataBag.find(bagName);
    if (bag == dataBag.end()) return nullptr;
    const auto entry = bag->second.find(contentKey);
    if (entry == bag->second.end()) return nullptr;
    const auto content = entry->second.contentDic.find(languageType);
    // The map keeps ownership of the record; the raw pointer must not outlive its entry.
    return content == entry->second.contentDic.end() ? nullptr : content->second.get();
}

} // namespace CorvoStudio::Frame::_02_Manager
