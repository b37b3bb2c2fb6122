#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Runs the first-time tutorials.
class GuideManager final : public ManagerBase<GuideManager> {
public:
    static constexpr std::string_view kTypeName = "GuideManager";
};

} // namespace CorvoStudio::Frame::_02_Manager
