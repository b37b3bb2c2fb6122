/*
 * Holds a field's text and edits it at the end only, while UiEventSystem has the field selected.
 * Typed text and SetText both pass through ChangeText, which validates, cuts, stores and shows the
 * text before telling listeners. The composition is kept apart from the stored text and joined to
 * it only for display. All fields share one text input hook.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UiEventSystem.h"

namespace Engine {

namespace {

std::function<void(bool)>& TextInputHook() {
    // Never freed, so the hook stays usable while other statics are destroyed at exit.
    static auto* hook = new std::function<void(bool)>();
    return *hook;
}

// Line breaks and other control characters have no place in a one-line field.
std::string WithoutControlCharacters(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept.push_back(c);
    return kept;
}

} // namespace

std::string TruncateCodePoints(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    size_t pos = 0;
    // Decode moves pos past one code point, so the cut never splits one: "aéb" with limit 2 goes
    // 0, 1, 3 and keeps three bytes.
    for (int count = 0; count < limit && pos < text.size(); ++count) Utf8::Decode(text, pos);
    return std::string(text.substr(0, pos));
}

std::string RemoveLastCodePoint(std::string_view text) {
    size_t end = text.size();
    if (end == 0) return {};
    --end;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

void InputField::SetTextInputHook(std::function<void(bool active)> hook) { TextInputHook() = std::move(hook); }

void InputField::SetText(std::string text) { ChangeText(std::move(text)); }

void InputField::ChangeText(std::string text) {
    // Only valid UTF-8 is kept: every reader of the text (labels, saves, dumps) can rely on it.
    text = TruncateCodePoints(Utf8::KeepValid(text), characterLimit);
    // OnSelectedUpdate comes here even when nothing was typed; unchanged text must not reach
    // listeners.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateDisplay();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (interactable && isActiveAndEnabled()) UiEventSystem::SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (UiEventSystem::selected() == this) UiEventSystem::SetSelected(nullptr);
}

void InputField::OnSelect() {
    focused_ = true;
    Input::TakeTypedText(); // what was typed before the field had focus is not for it
    if (TextInputHook()) TextInputHook()(true);
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the hook and listeners run, so a nested call returns above and onEndEdit is
    // not repeated.
    focused_ = false;
    shownComposition_.clear();
    UpdateDisplay();
    if (TextInputHook()) TextInputHook()(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnSelectedUpdate() {
    std::string edited = text_ + WithoutControlCharacters(Input::TakeTypedText());
    // Runs before the limit is applied: with "abc", limit 3, "d" and Backspace together leave
    // "abc".
    if (Input::GetKeyDown(Key::Backspace)) edited = RemoveLastCodePoint(edited);
    ChangeText(std::move(edited));
    if (const std::string composition = Utf8::KeepValid(Input::compositionString()); composition != shownComposition_) {
        shownComposition_ = composition;
        UpdateDisplay();
    }
    // Comes last so text typed in the same update is stored before the edit ends.
    if (Input::GetKeyDown(Key::Enter)) DeactivateInputField();
}

void InputField::OnEnable() { UpdateDisplay(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::UpdateDisplay() {
    if (Text* label = textComponent.Get()) label->text = text_ + shownComposition_;
    if (Text* hint = placeholder.Get()) {
        const bool empty = text_.empty() && shownComposition_.empty();
        hint->SetEnabled(empty);
    }
}

} // namespace Engine
