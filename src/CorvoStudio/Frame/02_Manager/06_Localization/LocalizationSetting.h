#pragma once
#include "src/CorvoStudio/Frame/01_Base/03_Config/ConfigBase.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationModel.h"

#include <map>
#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The localised content of the game: bags of entries, each entry keyed by a content key.
class LocalizationSetting final : public _01_Base::ConfigBase {
public:
    static constexpr std::string_view kTypeName = "LocalizationSetting";

    // Bag name -> content key -> the entry.
    std::map<std::string, std::map<std::string, LocalizationModel, std::less<>>, std::less<>> dataBag;

    // The content of bagName/contentKey in the language as a T (L_Text, L_Image, L_Audio or
    // L_Video); null when the bag, key or language is missing or the content is another kind.
    template <class T>
    const T* GetContent(std::string_view bagName, std::string_view contentKey,
                        LanguageType languageType) const {
        return dynamic_cast<const T*>(FindContent(bagName, contentKey, languageType));
    }

    static void Reflect(Engine::TypeBuilder<LocalizationSetting>& type) {
        type.Field("dataBag", &LocalizationSetting::dataBag);
    }

private:
    const ILanguage_Content* FindContent(std::string_view bagName, std::string_view contentKey,
                                         LanguageType languageType) const;
};

} // namespace CorvoStudio::Frame::_02_Manager
