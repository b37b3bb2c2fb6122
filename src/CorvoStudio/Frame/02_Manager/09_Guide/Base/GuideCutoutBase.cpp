/*
 * Turns a target's world corners into points of the canvas rectangle's own space and hands their
 * centre to the mask material. Each corner goes from world to screen pixel, then to a ray, then
 * back onto the canvas rectangle. Corners, centre and material stay in fields, which the derived
 * shapes read after calling this ShowGuideCutOut first.
 */
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/GuideCutoutBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiImage.h"

namespace CorvoStudio::Frame::_02_Manager {

glm::vec2 GuideCutoutBase::WorldToScreenPoint(Engine::Canvas& canvas, const glm::vec3& world) {
    const Engine::Camera* camera = canvas.eventCamera();
    // A screen-space canvas has no camera: its world units are screen pixels.
    const glm::vec2 screen = camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
    Engine::Ray ray;
    Engine::RectTransform* canvasRect = canvas.gameObject()->GetComponent<Engine::RectTransform>();
    // No rectangle, no ray or a ray that misses all give (0, 0), the local origin, rather than an
    // error.
    if (!canvasRect || !canvas.ScreenPointRay(screen, ray)) return glm::vec2(0.0f);
    return canvasRect->RaycastLocal(ray).value_or(glm::vec2(0.0f));
}

void GuideCutoutBase::ShowGuideCutOut(Engine::Canvas& canvas, Engine::RectTransform& _target) {
    auto* image = gameObject()->GetComponent<Engine::UiImage>();
    // Null without an image, so derived shapes test it before writing their size.
    material = image ? &image->OwnMaterial() : nullptr;
    target = Engine::Ref<Engine::RectTransform>(&_target);
    const std::array<glm::vec3, 4> world = _target.GetWorldCorners();
    for (size_t i = 0; i < world.size(); ++i)
        targetCorners[i] = glm::vec3(WorldToScreenPoint(canvas, world[i]), 0.0f);
    // Left 100 and right 300 give 100 + 200 * 0.5 = 200.
    center.x = bottomLeft().x + (bottomRight().x - bottomLeft().x) * 0.5f;
    center.y = bottomLeft().y + (topLeft().y - bottomLeft().y) * 0.5f;
    center.z = 0.0f;
    if (!material) {
        Engine::Log::Error("CorvoFramework: the tutorial mask '" + gameObject()->name() +
                           "' has no image to cut");
        return;
    }
    material->SetVector("_Center", glm::vec4(center.x, center.y, center.z, 0.0f));
}

} // namespace CorvoStudio::Frame::_02_Manager
