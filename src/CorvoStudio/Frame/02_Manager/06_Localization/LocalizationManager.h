#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The language in use and the localised texts of the UI.
class LocalizationManager final : public ManagerBase<LocalizationManager> {
public:
    static constexpr std::string_view kTypeName = "LocalizationManager";
};

} // namespace CorvoStudio::Frame::_02_Manager
