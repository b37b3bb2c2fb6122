/*
 * Checks the localisation assets in the game's own folder rather than ones written by a test. Each
 * test calls UseGameAssets before loading, because the fixture has pointed the asset database at a
 * temporary folder.
 */
#include "LocalizationTestSupport.h"

#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageTypeText.h"

using namespace Engine;
using namespace CorvoStudio::Frame::_02_Manager;

namespace {

using GameLocalizationAssetsTest = LocalizationTest::LocalizationFixture;

TEST_F(GameLocalizationAssetsTest, EveryEntryHasAChineseAndAnEnglishText) {
    UseGameAssets();
    const auto* setting = AssetDatabase::Load<LocalizationSetting>("config/LocalizationSetting");
    ASSERT_NE(setting, nullptr);
    // An empty bag would let the loops below pass without looking at a single entry.
    ASSERT_FALSE(setting->dataBag.empty());
    for (const auto& [bagName, entries] : setting->dataBag) {
        for (const auto& [key, entry] : entries) {
            for (LanguageType language : {LanguageType::Chinese, LanguageType::English}) {
                const L_Text* text = setting->GetContent<L_Text>(bagName, key, language);
                ASSERT_NE(text, nullptr) << bagName << "/" << key << " " << LanguageTypeName(language);
                EXPECT_FALSE(text->content.empty()) << bagName << "/" << key;
            }
        }
    }
    // The tips the player sees are the fixed Chinese texts.
    EXPECT_EQ(setting->GetContent<L_Text>("Tips", "GiftCodeInvalid", LanguageType::Chinese)->content,
              "礼包码无效！");
}

TEST_F(GameLocalizationAssetsTest, FontAssetNamesAFontForEveryLanguage) {
    UseGameAssets();
    const auto* fonts = AssetDatabase::Load<LocalizationFontSO>("config/LocalizationFont");
    ASSERT_NE(fonts, nullptr);
    // Walks the numbers from 0 up to ChineseTraditional, so a language numbered above it would go
    // unchecked until this bound is moved. The null check is fatal because the font is
    // dereferenced next.
    for (int value = 0; value <= static_cast<int>(LanguageType::ChineseTraditional); ++value) {
        const auto language = static_cast<LanguageType>(value);
        const std::string* font = fonts->FontFor(language);
        ASSERT_NE(font, nullptr) << value;
        EXPECT_FALSE(font->empty()) << LanguageTypeName(language);
    }
}

} // namespace
