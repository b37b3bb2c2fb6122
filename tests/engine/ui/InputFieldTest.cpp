/*
 * Drives an input field the way a player would: each helper feeds one frame of input and lets the
 * event system process it, so focus, typing and ending an edit take the full path from input to
 * label. The fixture records each text change, end of edit and call of the text input hook in
 * vectors, which the tests compare as whole sequences. The last test calls the UTF-8 helpers
 * directly.
 */
#include "UiTestSupport.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <vector>

using namespace Engine;
using namespace UiTest;

namespace {

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = MakeCanvas();
        // 600 x 100 at the centre of the 1080 x 1920 screen covers x 240 to 840 and y 910 to 1010,
        // so a tap at ScreenCenter() lands on the box.
        UiImage* box = MakeImage("Name", canvas->gameObject(), {0.0f, 0.0f}, {600.0f, 100.0f});
        label = MakeRect("Text", box->gameObject(), {0.0f, 0.0f}, {580.0f, 80.0f})->gameObject()->AddComponent<Text>();
        hint = MakeRect("Placeholder", box->gameObject(), {0.0f, 0.0f}, {580.0f, 80.0f})
                   ->gameObject()
                   ->AddComponent<Text>();
        hint->text = "Your name";
        field = box->gameObject()->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& text) { changes.push_back(text); });
        field->onEndEdit.AddListener([this](const std::string& text) { ends.push_back(text); });
        InputField::SetTextInputHook([this](bool active) { hookCalls.push_back(active); });
    }
    void TearDown() override {
        // The hook is static and its lambda holds this fixture, so it must be gone before the
        // fixture is.
        InputField::SetTextInputHook(nullptr);
        UiFixture::TearDown();
    }
    static void Type(std::string_view text) {
        Input::BeginFrame();
        Input::FeedText(text);
        UiEventSystem::Process();
    }
    static void Press(Key key) {
        Input::BeginFrame();
        Input::FeedKeyDown(key);
        UiEventSystem::Process();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    std::vector<bool> hookCalls;
};

TEST_F(InputFieldTest, TappingFocusesAndTypingAppends) {
    Type("ignored"); // nobody has focus yet
    Tap(ScreenCenter());
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(hookCalls, std::vector<bool>{true});
    EXPECT_TRUE(hint->enabled());

    Type("Li ");
    Type("小明");
    EXPECT_EQ(field->text(), "Li 小明");
    EXPECT_EQ(label->text, "Li 小明");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"Li ", "Li 小明"}));

    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "Li 小"); // one code point, not one byte
    Press(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Li 小"});
    EXPECT_EQ(hookCalls, (std::vector<bool>{true, false}));
    Type("more");
    EXPECT_EQ(field->text(), "Li 小");
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
    field->characterLimit = 4;
    field->ActivateInputField();
    // Five characters of three bytes each; the first four (12 bytes) stay, so the limit is not a
    // byte count.
    Type("开始游戏吧");
    EXPECT_EQ(field->text(), "开始游戏");
    Type("x");
    EXPECT_EQ(field->text(), "开始游戏");
    EXPECT_EQ(changes.size(), 1u); // the refused typing changed nothing
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abcd");
}

TEST_F(InputFieldTest, BackspaceOnEmptyTextChangesNothing) {
    field->ActivateInputField();
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    field->ActivateInputField();
    Type("Ann");
    // y = 960 + 700 = 1660, far outside the box, which ends at 1010.
    Tap(ScreenCenter() + glm::vec2(0.0f, 700.0f));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Ann"});
    EXPECT_EQ(hookCalls, (std::vector<bool>{true, false}));
}

TEST_F(InputFieldTest, CompositionShowsWithoutBecomingText) {
    field->ActivateInputField();
    Type("A");
    Input::BeginFrame();
    Input::FeedComposition("xiao");
    UiEventSystem::Process();
    EXPECT_EQ(label->text, "Axiao");
    EXPECT_EQ(field->text(), "A");
    Type("小"); // the IME commits; the composition clears
    EXPECT_EQ(label->text, "A小");
}

TEST_F(InputFieldTest, DisablingTheFieldEndsTheEdit) {
    field->ActivateInputField();
    Type("Bo");
    field->gameObject()->SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Bo"});
    // The event system must let go of the field too, not just the field of its focus.
    EXPECT_EQ(UiEventSystem::selected(), nullptr);
}

// Bytes that are no UTF-8 (a stray continuation, an overlong form, a surrogate, a cut sequence)
// never reach the text: labels, saves and dumps rely on it.
TEST_F(InputFieldTest, TypedBytesThatAreNoUtf8AreDropped) {
    Tap(ScreenCenter());
    ASSERT_TRUE(field->isFocused());
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    Type("a\x80" "b");
    Type("\xC0\xAF");
    Type("\xED\xA0\x80" "c");
    // These are the first two bytes of 好 (E5 A5 BD); they are dropped, not kept to be joined with
    // the next input.
    Type("\xE5\xA5");
    // EF BF BD is U+FFFD properly encoded, a valid character, so it stays.
    Type("好\xEF\xBF\xBD");
    EXPECT_EQ(field->text(), "abc好\xEF\xBF\xBD");
    EXPECT_EQ(label->text, field->text());
    field->SetText("x\xFFy");
    EXPECT_EQ(field->text(), "xy");
}

TEST(Utf8Editing, CutsAndRemovesWholeCodePoints) {
    EXPECT_EQ(TruncateCodePoints("a开b", 2), "a开");
    // A limit of 0 means no limit, not an empty text.
    EXPECT_EQ(TruncateCodePoints("abc", 0), "abc");
    EXPECT_EQ(RemoveLastCodePoint("a😀"), "a");
    EXPECT_EQ(RemoveLastCodePoint(""), "");
}

} // namespace
