#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The one door to the ad SDK and the platform SDK (login, age compliance).
class SDKManager final : public ManagerBase<SDKManager> {
public:
    static constexpr std::string_view kTypeName = "SDKManager";
};

} // namespace CorvoStudio::Frame::_02_Manager
