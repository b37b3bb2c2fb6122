#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

namespace CorvoStudio::Frame::_02_Manager {

// Game-logic managers: the same base as the framework managers, placed on GameRoot's
// logicalManger object, which GameRoot initialises after every framework manager, so their
// Init() may use any framework manager.
template <class T = void> using LogicalManagerBase = ManagerBase<T>;

} // namespace CorvoStudio::Frame::_02_Manager
