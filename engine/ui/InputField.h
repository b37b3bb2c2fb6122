#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// A one-line text entry. Pressing it selects it (keyboard focus): the text input hook is
// told to start, typed text (Input::TakeTypedText) is appended up to characterLimit code
// points, Backspace removes the last code point, Enter ends the edit. Pressing elsewhere
// also ends it. The IME composition in progress shows after the text without being part
// of it. The placeholder shows while the text and composition are empty.
class InputField final : public Component, public PointerHandler {
public:
    static constexpr std::string_view kTypeName = "InputField";

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0; // 0: no limit
    bool interactable = true;

    static void Reflect(TypeBuilder<InputField>& type) {
        type.Field("text", &InputField::text_)
            .Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("characterLimit", &InputField::characterLimit)
            .Field("interactable", &InputField::interactable);
    }

    // With the new text, after each change by typing or SetText.
    UiEvent<const std::string&> onValueChanged;
    // With the text, when an edit ends (Enter, a press elsewhere, deactivation).
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; onValueChanged runs when the text changed.
    void SetText(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Told true when a field takes focus and false when it lets go; UiSystem points it at
    // the platform's StartTextInput / StopTextInput.
    static void SetTextInputHook(std::function<void(bool active)> hook);

    bool IsSelectable() const override { return interactable; }
    bool IsInteractable() const override { return interactable; }
    void OnSelect() override;
    void OnDeselect() override;
    void OnSelectedUpdate() override;

    // When enabled: shows the current text.
    void OnEnable() override;
    // When disabled: ends an edit in progress.
    void OnDisable() override;

private:
    void ChangeText(std::string text);
    void UpdateDisplay();

    std::string text_;
    bool focused_ = false; // runtime only
    std::string shownComposition_;
};

// The first limit code points of text (all of it when limit is 0 or less).
std::string TruncateCodePoints(std::string_view text, int limit);
// Text without its last code point.
std::string RemoveLastCodePoint(std::string_view text);

} // namespace Engine
