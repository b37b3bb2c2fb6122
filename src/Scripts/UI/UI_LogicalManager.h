#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/LogicalManagerBase.h"

#include <string_view>

// Wires the game's screens: opens the always-present ones and reacts to screen events.
class UI_LogicalManager final : public CorvoStudio::Frame::_02_Manager::LogicalManagerBase<UI_LogicalManager> {
public:
    static constexpr std::string_view kTypeName = "UI_LogicalManager";
};
