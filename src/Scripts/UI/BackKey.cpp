/*
 * Turns a press of the Back key into a click on a button that is on screen. Each press searches
 * the overlay canvases from the topmost down for a close button, and only then looks at the start
 * panel's Back button. Both candidates must pass the same test, a raycast at the button's centre,
 * so whatever covers a button also keeps the key from it. Nothing is remembered between frames.
 */
#include "src/Scripts/UI/BackKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"
#include "src/Scripts/UI/UI_StartPanel.h"

#include <algorithm>

using CorvoStudio::Frame::_02_Manager::UIManager;

namespace {

// A finger at the button's centre would press it.
bool IsPressable(Engine::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return false;
    Engine::RectTransform* rect = button->gameObject()->GetComponent<Engine::RectTransform>();
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre whatever the pivot.
    const glm::vec2 centre = 0.5f * (glm::vec2(corners[0]) + glm::vec2(corners[2]));
    const Engine::Graphic* hit = Engine::UiEventSystem::Raycast(centre);
    // The raycast may hit a label or icon inside the button, so the walk climbs from the hit
    // object towards the root; reaching the button counts as hitting it.
    for (const Engine::GameObject* at = hit ? hit->gameObject() : nullptr; at; at = at->parent())
        if (at == button->gameObject()) return true;
    return false;
}

bool IsCloseButton(const Engine::Button& button) {
    const std::string& name = button.gameObject()->name();
    // The match is exact and case-sensitive, so a close button under another name is passed over.
    return std::ranges::find(BackKey::kCloseButtonNames, std::string_view(name)) != std::end(BackKey::kCloseButtonNames);
}

} // namespace

Engine::Button* BackKey::Target() {
    std::vector<Engine::Canvas*> canvases;
    Engine::Canvas::RootCanvasesInDrawOrder(canvases);
    std::vector<Engine::Button*> buttons;
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if ((*canvas)->renderMode != Engine::CanvasRenderMode::ScreenSpaceOverlay) continue;
        (*canvas)->gameObject()->GetComponentsInChildren(buttons);
        // Drawn last is on top.
        for (auto button = buttons.rbegin(); button != buttons.rend(); ++button)
            if (IsCloseButton(**button) && IsPressable(*button)) return *button;
    }
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    const UIManager* panels = UIManager::Instance();
    // The Back button counts only while the UI manager reports the start panel as shown; if either
    // manager is absent, the key finds nothing here.
    Engine::GameObject* shown = screens && panels ? panels->GetPanelShowed(screens->UI_StartPanel.Get()) : nullptr;
    const UI_StartPanel* start = shown ? shown->GetComponent<UI_StartPanel>() : nullptr;
    if (start && start->BackBtn && IsPressable(start->BackBtn.Get())) return start->BackBtn.Get();
    return nullptr;
}

void BackKey::Update() {
    if (!Engine::Input::GetKeyDown(Engine::Key::Escape)) return;
    if (Engine::Button* button = Target()) button->Click();
}
