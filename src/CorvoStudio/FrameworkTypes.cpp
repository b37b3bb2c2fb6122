/*
 * Fills the type registry with what scenes and prefabs of this framework may name. The public
 * function first runs the engine's and the SDK's own lists, then the local list of framework
 * managers, localisation, UI, guide and advertising types, one wheel configuration and the small
 * utility components. The local list sits behind a static flag, so repeated calls do not register
 * its types again. It has to run before any scene or prefab that uses these types is loaded.
 */
#include "src/CorvoStudio/FrameworkTypes.h"

#include "engine/automation/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/SdkTypes.h"
#include "src/CorvoStudio/Frame/02_Manager/01_Mono/MonoManager.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/03_Res/ResManager.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Frame/02_Manager/05_Scene/LoadSceneManager.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationFontSO.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationSetting.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizedText.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UICollectiveItemTween.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UITips.h"
#include "src/CorvoStudio/Frame/02_Manager/08_Audio/AudioManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/CircleGuideCutout.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/RectGuideCutout.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideCutout.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideFocusHand.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuidePanel.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideStep.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/1_LuckyWheel/ZephraConfigLw.h"
#include "src/CorvoStudio/Frame/GameRoot.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleMove.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimplePinchAndScroll.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleRotate.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleTmpTool.h"

namespace CorvoStudio {

namespace {

// The hand-kept list of this layer: a new component or asset type needs its include above and a
// line here before scene data can refer to it by its type name.
void RegisterAll() {
    using Engine::TypeRegistry;
    using namespace Frame::_02_Manager;
    TypeRegistry::Register<Frame::GameRoot>();
    TypeRegistry::Register<MonoManager>();
    TypeRegistry::Register<EventManager>();
    TypeRegistry::Register<ResManager>();
    TypeRegistry::Register<PoolManager>();
    TypeRegistry::Register<LoadSceneManager>();
    TypeRegistry::Register<LocalizationManager>();
    TypeRegistry::Register<LocalizationSetting>();
    TypeRegistry::Register<LocalizationFontSO>();
    TypeRegistry::Register<LocalizedText>();
    TypeRegistry::Register<UIManager>();
    TypeRegistry::Register<UITips>();
    TypeRegistry::Register<UICollectiveItemTween>();
    TypeRegistry::Register<AudioManager>();
    TypeRegistry::Register<GuideManager>();
    TypeRegistry::Register<GuidePanel>();
    TypeRegistry::Register<GuideStep>();
    TypeRegistry::Register<GuideCutout>();
    TypeRegistry::Register<RectGuideCutout>();
    TypeRegistry::Register<CircleGuideCutout>();
    TypeRegistry::Register<GuideFocusHand>();
    TypeRegistry::Register<SDKManager>();
    TypeRegistry::Register<AdPlacementSO>();
    // ZephraConfigBase has no line of its own: its constructor is protected, so it serves only as
    // a base.
    TypeRegistry::Register<Frame::_03_System::ZephraConfigLw>();
    // This class lives in CorvoStudio::Tools and needs the qualifier; the three after it are
    // declared in the global namespace.
    TypeRegistry::Register<Tools::SimplePinchAndScroll>();
    TypeRegistry::Register<SimpleRotate>();
    TypeRegistry::Register<SimpleMove>();
    TypeRegistry::Register<SimpleTmpTool>();
}

} // namespace

void RegisterFrameworkTypes() {
    Engine::RegisterEngineTypes();
    Sdk::RegisterSdkTypes();
    // The comma expression runs RegisterAll and then yields true for the flag. A function-local
    // static is initialised on the first pass only, even with several threads calling, whereas the
    // two calls above are made every time.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

} // namespace CorvoStudio
