#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageType.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationFontSO.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationSetting.h"

#include <string_view>
#include <vector>

namespace Engine {
class Text;
}

namespace CorvoStudio::Frame::_02_Manager {

// The language in use: announces a change with "UpdateLanguage", gives labels the font of
// the language, and looks localised content up by bag and key.
class LocalizationManager final : public ManagerBase<LocalizationManager> {
public:
    static constexpr std::string_view kTypeName = "LocalizationManager";

    Engine::Ref<_02_Manager::LocalizationSetting> LocalizationSetting;
    Engine::Ref<LocalizationFontSO> FontSo;
    LanguageType currLanguageType = LanguageType::Chinese;

    LanguageType CurrLanguageType() const { return currLanguageType; }
    // Stores the language and raises "UpdateLanguage", also when it is the one in use.
    void SetCurrLanguageType(LanguageType value);

    // The content of bagName/contentKey in the current language as a T; null when there is
    // none of that kind (the caller keeps what it shows).
    template <class T> const T* GetContent(std::string_view bagName, std::string_view contentKey) const {
        if (!LocalizationSetting) {
            ReportMissingSetting();
            return nullptr;
        }
        return LocalizationSetting->GetContent<T>(bagName, contentKey, currLanguageType);
    }

    // Gives each label, in order, the current language's font. A language without a font
    // entry leaves the labels as they are.
    void ChangeTMPFont(const std::vector<Engine::Text*>& labels) const;

    static void Reflect(Engine::TypeBuilder<LocalizationManager>& type) {
        type.Field("LocalizationSetting", &LocalizationManager::LocalizationSetting)
            .Field("FontSo", &LocalizationManager::FontSo)
            .Field("currLanguageType", &LocalizationManager::currLanguageType);
    }

private:
    void UpdateLanguage();
    static void ReportMissingSetting();
};

} // namespace CorvoStudio::Frame::_02_Manager
