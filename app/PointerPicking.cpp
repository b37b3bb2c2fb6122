/*
 * Turns a tap of the primary pointer into a physics pick along a ray from the main camera, in a
 * hook at the start of the frame.
 */
#include "app/PointerPicking.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/run/FrameLoop.h"

namespace Hexvale {

void InstallPointerPicking() {
    Engine::FrameLoop::AddPhaseHook(Engine::FrameLoop::Phase::FrameStart, [] {
        if (!Engine::Input::GetPrimaryTap()) return;
        const Engine::Camera* camera = Engine::Camera::main();
        // Without a main camera there is no ray, so the tap is dropped.
        if (!camera) return;
        // What the camera does not draw cannot be pressed.
        Engine::Physics::PickAndSendMouseTap(camera->ScreenPointToRay(Engine::Input::mousePosition()),
                                              Engine::LayerMask(camera->cullingMask));
    });
}

} // namespace Hexvale
