/*
 * Turns pointer events into presses and clicks and tints the target graphic to match. pressedBy_
 * holds the id of the one pointer that is pressing, and UpdateLook picks the tint from it and
 * interactable_.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace Engine {

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Forgets the press, so the button does not look held when made interactable again.
    if (!interactable_) pressedBy_ = kNotPressed;
    UpdateLook();
}

void Button::Click() {
    if (interactable_ && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& event) {
    // The first pointer keeps the press; a second one is ignored until it is released.
    if (!interactable_ || pressedBy_ != kNotPressed) return;
    pressedBy_ = event.pointerId;
    UpdateLook();
}

void Button::OnPointerUp(const PointerEvent& event) {
    if (pressedBy_ != event.pointerId) return;
    pressedBy_ = kNotPressed;
    UpdateLook();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Button::OnEnable() { UpdateLook(); }

void Button::OnDisable() {
    pressedBy_ = kNotPressed;
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetTint(glm::vec4(1.0f));
}

void Button::UpdateLook() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    // Tested first, so the disabled colour wins over the others.
    if (!interactable_) graphic->SetTint(disabledColor);
    else if (isPressed()) graphic->SetTint(pressedColor);
    else graphic->SetTint(normalColor);
}

} // namespace Engine
