/*
 * Checks the localisation manager on small assets written to a temporary folder: how a language
 * change reaches listeners and labels, which font and content a language yields, and how malformed
 * settings are refused. The fixture writes the assets, loads them and hands them to the manager;
 * tests then take away or replace the part they study. A change made with SetCurrLanguageType
 * travels over the UpdateLanguage event, while tests that need just a lookup write
 * currLanguageType directly.
 */
#include "LocalizationTestSupport.h"

#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageTypeText.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizedText.h"

using namespace Engine;
using namespace CorvoStudio::Frame::_02_Manager;
using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::GameConst;
using LocalizationTest::LogCapture;

namespace {

// The gaps matter to the tests: "Start" has no text beyond Chinese and English, and "Logo" has one
// image and no text, so a missing language and a wrong kind can both be looked up.
constexpr const char* kSetting = R"({
  "$type": "LocalizationSetting",
  "dataBag": {
    "UI": {
      "Start": {"contentDic": {
        "Chinese": {"$type": "L_Text", "content": "开始"},
        "English": {"$type": "L_Text", "content": "Start"}
      }},
      "Logo": {"contentDic": {"Chinese": {"$type": "L_Image"}}}
    }
  }
})";

// Every font different, so a label shows which field it got.
constexpr const char* kFonts = R"({
  "$type": "LocalizationFontSO",
  "chineseFont": "SC", "chineseTraditionalFont": "TC", "englishFont": "EN", "japaneseFont": "JP",
  "koreanFont": "KR", "thaiFont": "TH", "VietnamFont": "VI"
})";

// Counts "UpdateLanguage".
class LanguageListener : public Behaviour {
public:
    int heard = 0;
    void OnUpdateLanguage() { ++heard; }
};

class LocalizationManagerTest : public LocalizationTest::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // The base SetUp has to come first, as it chooses the folder and creates the manager, and
        // the files must exist before they are loaded.
        Write("config/Texts.asset.json", kSetting);
        Write("config/Fonts.asset.json", kFonts);
        manager->LocalizationSetting = AssetDatabase::Load<LocalizationSetting>("config/Texts");
        manager->FontSo = AssetDatabase::Load<LocalizationFontSO>("config/Fonts");
        // A fatal failure here keeps the test body from running, so tests can use both assets
        // without checking them again.
        ASSERT_TRUE(manager->LocalizationSetting && manager->FontSo);
    }
};

TEST_F(LocalizationManagerTest, EverySetOfTheLanguageRaisesUpdateLanguageAndLabelsFollow) {
    auto* listener = GameObject::Create("Listener")->AddComponent<LanguageListener>();
    EventManager::Instance()->AddListener(GameConst::UpdateLanguage,
                                          Bind<&LanguageListener::OnUpdateLanguage>(listener));
    Text* label = MakeLabel("StartLabel");
    label->text = "placeholder";
    auto* localized = label->gameObject()->AddComponent<LocalizedText>();
    // Bag and key are set before the first frame, in which the label must replace "placeholder"
    // with its text.
    localized->bagName = "UI";
    localized->contentKey = "Start";
    RunFrames(1);
    EXPECT_EQ(label->text, "开始") << "the label shows the current language from its first frame";
    EXPECT_EQ(label->fontFamily, "SC");

    struct Step {
        LanguageType language;
        const char* text;
        const char* font;
    };
    // The order counts: Japanese follows Chinese, so the text that stays is "开始"; after English it
    // would be "Start". The font still turns to "JP", so a missing text does not hold back the
    // font.
    const Step steps[] = {
        {LanguageType::English, "Start", "EN"},
        {LanguageType::English, "Start", "EN"}, // the same language again still announces it
        {LanguageType::Chinese, "开始", "SC"},
        {LanguageType::Japanese, "开始", "JP"}, // no Japanese text: the label keeps its text
    };
    int expectedHeard = 0;
    for (const Step& step : steps) {
        // A new capture for each round keeps one language's messages out of the next. The last
        // check of the loop demands the message for Japanese and its absence for the others.
        LogCapture log;
        manager->SetCurrLanguageType(step.language);
        SCOPED_TRACE(std::string(LanguageTypeName(step.language)));
        EXPECT_EQ(manager->CurrLanguageType(), step.language);
        // Exactly one event per call, also when the language stays the same, so the count stands
        // at 4 after the loop.
        EXPECT_EQ(listener->heard, ++expectedHeard);
        EXPECT_EQ(label->text, step.text);
        EXPECT_EQ(label->fontFamily, step.font);
        EXPECT_EQ(log.Has("no Japanese text for \"UI/Start\""), step.language == LanguageType::Japanese);
    }

    // A destroyed label no longer listens.
    Object::DestroyImmediate(label->gameObject());
    // The remaining listener must still be reached after another one has dropped out, which makes
    // its count 5.
    manager->SetCurrLanguageType(LanguageType::English);
    EXPECT_EQ(listener->heard, expectedHeard + 1);
}

TEST_F(LocalizationManagerTest, ChangeTMPFontGivesEachLabelTheFontOfTheLanguage) {
    struct Case {
        LanguageType language;
        const char* font;
    };
    const Case cases[] = {
        {LanguageType::Chinese, "SC"},
        {LanguageType::English, "EN"},
        {LanguageType::Japanese, "JP"},
        {LanguageType::Korean, "KR"},
        {LanguageType::Thai, "TH"},
        {LanguageType::Vietnamese, "VI"},
        {LanguageType::ChineseTraditional, "TC"},
    };
    Text* first = MakeLabel("First");
    Text* second = MakeLabel("Second");
    for (const Case& c : cases) {
        // Reset in each round, so a call that does nothing cannot pass on the font left by the
        // round before.
        first->fontFamily = second->fontFamily = "before";
        manager->currLanguageType = c.language;
        // The null entry stands between two labels, so it has to be skipped: stopping there would
        // leave the second label at "before".
        manager->ChangeTMPFont({first, nullptr, second});
        EXPECT_EQ(first->fontFamily, c.font) << LanguageTypeName(c.language);
        EXPECT_EQ(second->fontFamily, c.font) << LanguageTypeName(c.language);
    }

    // A number that is no language leaves the fonts alone.
    first->fontFamily = "before";
    manager->currLanguageType = static_cast<LanguageType>(42);
    manager->ChangeTMPFont({first});
    EXPECT_EQ(first->fontFamily, "before");
}

// A missing font asset is reported in the log, and the call returns without touching the label.
TEST_F(LocalizationManagerTest, WithoutAFontAssetLabelsKeepTheirFontAndItIsLogged) {
    manager->FontSo = nullptr;
    Text* label = MakeLabel("Label");
    label->fontFamily = "before";
    LogCapture log;
    manager->ChangeTMPFont({label});
    EXPECT_EQ(label->fontFamily, "before");
    EXPECT_TRUE(log.Has("CorvoFramework: LocalizationManager has no font asset"));
}

TEST_F(LocalizationManagerTest, GetContentYieldsOnlyContentOfTheAskedKind) {
    // A template argument cannot be read from a table at run time, so this value picks between the
    // L_Text and L_Image calls below.
    enum class Kind { Text, Image };
    struct Case {
        const char* bag;
        const char* key;
        LanguageType language;
        Kind kind;
        const char* expectedText; // null: nothing found
        // Kept apart from expectedText because a found image has no text to compare: "Logo" is
        // found although its expected text is null.
        bool found;
    };
    const Case cases[] = {
        {"UI", "Start", LanguageType::Chinese, Kind::Text, "开始", true},
        {"UI", "Start", LanguageType::English, Kind::Text, "Start", true},
        {"UI", "Start", LanguageType::Korean, Kind::Text, nullptr, false},    // language missing
        {"UI", "Stop", LanguageType::Chinese, Kind::Text, nullptr, false},    // key missing
        {"Shop", "Start", LanguageType::Chinese, Kind::Text, nullptr, false}, // bag missing
        {"UI", "Start", LanguageType::Chinese, Kind::Image, nullptr, false},  // a text, not an image
        {"UI", "Logo", LanguageType::Chinese, Kind::Image, nullptr, true},
        {"UI", "Logo", LanguageType::Chinese, Kind::Text, nullptr, false}, // an image, not a text
    };
    for (const Case& c : cases) {
        manager->currLanguageType = c.language;
        SCOPED_TRACE(std::string(c.bag) + "/" + c.key + " " + std::string(LanguageTypeName(c.language)));
        if (c.kind == Kind::Text) {
            const L_Text* text = manager->GetContent<L_Text>(c.bag, c.key);
            // Fatal, so a text found against expectation is never compared with a null
            // expectedText.
            ASSERT_EQ(text != nullptr, c.found);
            if (text) {
                EXPECT_EQ(text->content, c.expectedText);
            }
        } else {
            EXPECT_EQ(manager->GetContent<L_Image>(c.bag, c.key) != nullptr, c.found);
        }
    }
}

TEST_F(LocalizationManagerTest, WithoutASettingNothingIsFoundAndItIsLogged) {
    manager->LocalizationSetting = nullptr;
    LogCapture log;
    // The result is the same null as for a missing key, so the log line is what tells a missing
    // setting from a missing entry.
    EXPECT_EQ(manager->GetContent<L_Text>("UI", "Start"), nullptr);
    EXPECT_TRUE(log.Has("CorvoFramework: LocalizationManager has no localisation setting"));
}

TEST_F(LocalizationManagerTest, SettingWrittenOutReadsBackTheSameContent) {
    const LocalizationSetting& loaded = *manager->LocalizationSetting;
    const TypeInfo* type = TypeRegistry::Find("LocalizationSetting");
    ASSERT_NE(type, nullptr);
    CodecContext writing;
    const Json written = WriteObjectFields(*type, loaded, writing);
    // The "$type" has to be written with the content, since reading refuses a record without it,
    // as the "NoKind" case below shows.
    EXPECT_EQ(written["dataBag"]["UI"]["Start"]["contentDic"]["English"],
              Json({{"$type", "L_Text"}, {"content", "Start"}}));

    // Starts out empty, so whatever it yields afterwards came from the written JSON and not from
    // the loaded asset.
    LocalizationSetting copy;
    CodecContext reading;
    ASSERT_TRUE(ReadObjectFields(*type, copy, written, reading)) << reading.error;
    EXPECT_EQ(copy.GetContent<L_Text>("UI", "Start", LanguageType::Chinese)->content, "开始");
    EXPECT_NE(copy.GetContent<L_Image>("UI", "Logo", LanguageType::Chinese), nullptr);
}

TEST_F(LocalizationManagerTest, MalformedSettingsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        const char* contentDic;
        const char* reason;
    };
    const Case cases[] = {
        {"UnknownLanguage", R"({"Klingon": {"$type": "L_Text", "content": "x"}})",
         "\"Klingon\" is not a language"},
        {"UnknownKind", R"({"Chinese": {"$type": "L_Smell"}})", "\"L_Smell\" is not L_Text"},
        {"NoKind", R"({"Chinese": {"content": "x"}})", "expected a content record"},
        {"WrongFieldType", R"({"Chinese": {"$type": "L_Text", "content": 7}})", "expected a string"},
        {"NotAnObject", R"(["Chinese"])", "expected an object keyed by language name"},
    };
    for (const Case& c : cases) {
        // Each fragment is set into an otherwise well-formed setting, where the four closing
        // braces end "Start", "UI", "dataBag" and the root. That leaves contentDic as the one
        // thing to refuse, and a single bad entry must make the whole load yield null.
        Write(std::string("config/") + c.name + ".asset.json",
              std::string(R"({"$type": "LocalizationSetting", "dataBag": {"UI": {"Start": {"contentDic": )") +
                  c.contentDic + "}}}}");
        LogCapture log;
        EXPECT_EQ(AssetDatabase::Load(std::string("config/") + c.name), nullptr) << c.name;
        // The last captured line is printed to help when the reason differs; the empty check is
        // needed because back() on an empty vector is undefined.
        EXPECT_TRUE(log.Has(c.reason)) << c.name << ": " << (log.lines.empty() ? "" : log.lines.back());
    }
}

} // namespace
