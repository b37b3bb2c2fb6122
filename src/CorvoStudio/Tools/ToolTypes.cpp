/*
 * Makes one TypeRegistry::Register call per type and does nothing else. The list is kept by hand,
 * so a new localisation or tool type that assets have to name needs its own line here.
 */
#include "src/CorvoStudio/Tools/ToolTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationFontSO.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationSetting.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizedText.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleMove.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimplePinchAndScroll.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleRotate.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleTmpTool.h"

namespace CorvoStudio {

void RegisterLocalizationAndToolTypes() {
    using Engine::TypeRegistry;
    using namespace Frame::_02_Manager;
    TypeRegistry::Register<LocalizationSetting>();
    TypeRegistry::Register<LocalizationFontSO>();
    TypeRegistry::Register<LocalizedText>();
    // The Tools qualifier is needed because this function sits in CorvoStudio itself, outside the
    // namespace that holds this type.
    TypeRegistry::Register<Tools::SimplePinchAndScroll>();
    TypeRegistry::Register<SimpleRotate>();
    TypeRegistry::Register<SimpleMove>();
    TypeRegistry::Register<SimpleTmpTool>();
}

} // namespace CorvoStudio
