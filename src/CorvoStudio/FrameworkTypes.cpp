#include "src/CorvoStudio/FrameworkTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/01_Mono/MonoManager.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/03_Res/ResManager.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Frame/02_Manager/05_Scene/LoadSceneManager.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/08_Audio/AudioManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/GameRoot.h"

namespace CorvoStudio {

void RegisterFrameworkTypes() {
    using Engine::TypeRegistry;
    using namespace Frame::_02_Manager;
    TypeRegistry::Register<Frame::GameRoot>();
    TypeRegistry::Register<MonoManager>();
    TypeRegistry::Register<EventManager>();
    TypeRegistry::Register<ResManager>();
    TypeRegistry::Register<PoolManager>();
    TypeRegistry::Register<LoadSceneManager>();
    TypeRegistry::Register<LocalizationManager>();
    TypeRegistry::Register<UIManager>();
    TypeRegistry::Register<AudioManager>();
    TypeRegistry::Register<GuideManager>();
    TypeRegistry::Register<SDKManager>();
    TypeRegistry::Register<AdPlacementSO>();
}

} // namespace CorvoStudio
