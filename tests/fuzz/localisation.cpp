// The localised content and fonts, as the game's localisation asset files hold them: whatever
// the file, it loads or is refused, and every lookup in a loaded one answers for every
// language without fault.
#include "AssetTarget.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationContent.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationFontSO.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationSetting.h"

using namespace CorvoStudio::Frame::_02_Manager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SetUpAssets();
    Fuzz::ForgetAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = Fuzz::WriteAsset(data, size, ".asset.json");
    Engine::Object* loaded = Engine::AssetDatabase::Load(name);
    if (const auto* setting = dynamic_cast<LocalizationSetting*>(loaded)) {
        for (const auto& [bag, entries] : setting->dataBag)
            for (const auto& [key, model] : entries)
                for (int language = -1; language <= 7; ++language) {
                    const auto type = static_cast<LanguageType>(language);
                    if (const L_Text* text = setting->GetContent<L_Text>(bag, key, type)) (void)text->content.size();
                    (void)setting->GetContent<L_Image>(bag, key, type);
                    (void)setting->GetContent<L_Audio>(bag, key, type);
                    (void)setting->GetContent<L_Video>(bag, key, type);
                }
        (void)setting->GetContent<L_Text>("no bag", "no key", LanguageType::English);
    }
    if (const auto* fonts = dynamic_cast<LocalizationFontSO*>(loaded))
        for (int language = -1; language <= 7; ++language)
            if (const std::string* font = fonts->FontFor(static_cast<LanguageType>(language))) (void)font->size();
    Fuzz::ForgetAssets(name);
    return 0;
}
