/*
 * Adds two component types to the type registry through a plain function, not a static
 * initialiser, so nothing is registered here until it is called.
 */
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UiManagerTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UICollectiveItemTween.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UITips.h"

namespace CorvoStudio {

void RegisterUiManagerTypes() {
    using Engine::TypeRegistry;
    using namespace Frame::_02_Manager;
    TypeRegistry::Register<UITips>();
    TypeRegistry::Register<UICollectiveItemTween>();
}

} // namespace CorvoStudio
