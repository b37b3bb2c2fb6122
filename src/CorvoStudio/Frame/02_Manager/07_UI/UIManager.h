#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Opens and closes the game's panels on five display layers, and shows tips.
class UIManager final : public ManagerBase<UIManager> {
public:
    static constexpr std::string_view kTypeName = "UIManager";
};

} // namespace CorvoStudio::Frame::_02_Manager
