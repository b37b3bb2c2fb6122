/*
 * Measures the target from the corners the base call has just stored, and passes half of each side
 * to the material.
 */
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/RectGuideCutout.h"

#include "engine/ui/Material.h"

namespace CorvoStudio::Frame::_02_Manager {

void RectGuideCutout::ShowGuideCutOut(Engine::Canvas& canvas, Engine::RectTransform& _target) {
    GuideCutoutBase::ShowGuideCutOut(canvas, _target);
    width = bottomRight().x - bottomLeft().x;
    height = topLeft().y - bottomLeft().y;
    // The measured size is kept even without a material.
    if (!material) return;
    // A 200 by 80 target writes 100 and 40.
    material->SetFloat("_SliderX", width / 2.0f);
    material->SetFloat("_SliderY", height / 2.0f);
}

} // namespace CorvoStudio::Frame::_02_Manager
