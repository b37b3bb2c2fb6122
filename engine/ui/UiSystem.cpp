#include "engine/ui/UiSystem.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/run/FrameLoop.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace Engine {

namespace {

struct Installation {
    bool installed = false;
    int frameHook = 0;
    int overlayPass = 0;
};

Installation& Installed() {
    static Installation installation;
    return installation;
}

} // namespace

void UiSystem::Install(Platform* platform) {
    Uninstall();
    Installation& installation = Installed();
    // At the start of every frame, after the platform fed this frame's input.
    installation.frameHook = FrameLoop::AddPhaseHook(FrameLoop::Phase::FrameStart, [] { UiEventSystem::Process(); });
    // After the 3D pass of every rendered frame.
    installation.overlayPass = Renderer::AddOverlayPass(UiRenderer::DrawOverlay);
    Input::SetPointerOverUiQuery(UiEventSystem::IsPointerOverUi);
    if (platform) {
        // When an input field takes or loses focus.
        InputField::SetTextInputHook([platform](bool active) {
            if (active) platform->StartTextInput();
            else platform->StopTextInput();
        });
    }
    installation.installed = true;
}

void UiSystem::Uninstall() {
    Installation& installation = Installed();
    if (!installation.installed) return;
    FrameLoop::RemovePhaseHook(installation.frameHook);
    Renderer::RemoveOverlayPass(installation.overlayPass);
    Input::SetPointerOverUiQuery(nullptr);
    InputField::SetTextInputHook(nullptr);
    UiEventSystem::Reset();
    installation = Installation{};
}

bool UiSystem::IsInstalled() { return Installed().installed; }

} // namespace Engine
