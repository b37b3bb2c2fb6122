/*
 * Picks the canvas, material and shape driver for a step's hole, and decides which touches the
 * mask catches. OnEnable has to run first, since ShowGuideCutout needs the mask and drivers it
 * finds. ShowGuideCutout stores the target and the click flag, and IsHitValid reads both for later
 * touches.
 */
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideCutout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"

namespace CorvoStudio::Frame::_02_Manager {

namespace {

// The root canvas above an object, or null.
Engine::Canvas* RootCanvasOf(const Engine::GameObject& object) {
    Engine::Canvas* root = nullptr;
    // Climbs to the top without stopping at the first canvas, so an outer canvas replaces a nested
    // one.
    for (const Engine::GameObject* at = &object; at; at = at->parent())
        if (auto* found = at->GetComponent<Engine::Canvas>()) root = found;
    return root;
}

Engine::Canvas* PanelCanvas() {
    const UIManager* panels = UIManager::Instance();
    return panels && panels->_canvas ? panels->_canvas->GetComponent<Engine::Canvas>() : nullptr;
}

} // namespace

void GuideCutout::OnEnable() {
    mask = gameObject()->GetComponent<Engine::UiImage>();
    rectGuideCutout = gameObject()->GetComponent<RectGuideCutout>();
    circleGuideCutout = gameObject()->GetComponent<CircleGuideCutout>();
}

bool GuideCutout::UseMaterial(const Engine::Ref<Engine::Material>& chosen) {
    if (!mask || !chosen) {
        Engine::Log::Error("CorvoFramework: the tutorial mask '" + gameObject()->name() +
                           "' lacks its image or material");
        return false;
    }
    mask->material = chosen;
    // Has to run before the shape driver writes its centre and size, which a later copy would
    // overwrite.
    mask->OwnMaterial().CopyFrom(*chosen);
    return true;
}

void GuideCutout::ShowGuideCutout(Engine::RectTransform* _target, GuideCutoutType guideCutoutType,
                                  bool _canPassClick) {
    // Stored before the checks below, so a null target replaces the old one and IsHitValid then
    // catches every touch.
    target = Engine::Ref<Engine::RectTransform>(_target);
    canPassClick = _canPassClick;
    Engine::Canvas* canvas = PanelCanvas();
    if (!canvas) canvas = RootCanvasOf(*gameObject());
    if (!_target || !canvas) return;
    switch (guideCutoutType) {
    case GuideCutoutType::Circle:
        if (circleGuideCutout && UseMaterial(circleGuidMat))
            circleGuideCutout->ShowGuideCutOut(*canvas, *_target);
        break;
    case GuideCutoutType::Rect:
        if (rectGuideCutout && UseMaterial(rectGuidMat)) rectGuideCutout->ShowGuideCutOut(*canvas, *_target);
        break;
    }
}

bool GuideCutout::IsHitValid(glm::vec2 screenPixel) const {
    if (!target || !canPassClick) return true;
    // The target may sit under another canvas than the mask, so its own root canvas turns the
    // pixel into a ray.
    Engine::Canvas* canvas = RootCanvasOf(*target->gameObject());
    Engine::Ray ray;
    if (!canvas || !canvas->ScreenPointRay(screenPixel, ray)) return true;
    const auto local = target->RaycastLocal(ray);
    // The test uses the target's rectangle for both shapes, so a touch inside a circular hole but
    // outside the rectangle is still caught.
    return !(local && target->rect().Contains(*local));
}

} // namespace CorvoStudio::Frame::_02_Manager
