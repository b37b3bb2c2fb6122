/*
 * Sizes a circular hole to reach the target's corners, once the base call has filled in the
 * corners and material it reads.
 */
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/CircleGuideCutout.h"

#include "engine/ui/Material.h"

#include <cmath>

namespace CorvoStudio::Frame::_02_Manager {

void CircleGuideCutout::ShowGuideCutOut(Engine::Canvas& canvas, Engine::RectTransform& _target) {
    GuideCutoutBase::ShowGuideCutOut(canvas, _target);
    const float a = (bottomRight().x - bottomLeft().x) * 0.5f;
    const float b = (topLeft().y - bottomLeft().y) * 0.5f;
    // A 60 by 80 target gives a = 30, b = 40 and r = 50.
    r = std::sqrt(a * a + b * b);
    if (material) material->SetFloat("_Slider", r);
}

} // namespace CorvoStudio::Frame::_02_Manager
