#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

#include <glm/vec4.hpp>
#include <string_view>

namespace Engine {

// A clickable element. A click is a pointer going down and coming up over it while it is
// interactable. Its target graphic is tinted with normalColor, pressedColor (while a
// pointer holds it) or disabledColor (not interactable).
class Button final : public Component, public PointerHandler {
public:
    static constexpr std::string_view kTypeName = "Button";

    // The graphic that shows the pressed look; the object's own graphic when empty.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Reflect(TypeBuilder<Button>& type) {
        type.Field("interactable", &Button::interactable_)
            .Field("targetGraphic", &Button::targetGraphic)
            .Field("normalColor", &Button::normalColor)
            .Field("pressedColor", &Button::pressedColor)
            .Field("disabledColor", &Button::disabledColor);
    }

    // Called with no arguments on every click; listeners are runtime only (never cloned).
    UiEvent<> onClick;

    bool interactable() const { return interactable_; }
    bool IsInteractable() const override { return interactable_; }
    void SetInteractable(bool interactable);
    bool isPressed() const { return pressedBy_ != kNotPressed; }

    // Clicks as a pointer would: listeners run when interactable, enabled and active.
    void Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    // When it becomes part of a live hierarchy: takes the object's graphic if none is set.
    void Awake() override;
    // When enabled: shows the look for its state.
    void OnEnable() override;
    // When disabled: forgets any press and takes the tint off.
    void OnDisable() override;

private:
    void UpdateLook();

    static constexpr int kNotPressed = -1;
    bool interactable_ = true;
    int pressedBy_ = kNotPressed; // runtime only: the pointer holding it
};

} // namespace Engine
