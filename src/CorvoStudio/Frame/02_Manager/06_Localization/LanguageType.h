#pragma once
#include <cstdint>

namespace CorvoStudio::Frame::_02_Manager {

// The languages the game can show; stored by number in the settings records.
enum class LanguageType : int32_t {
    Chinese = 0,
    English = 1,
    Japanese = 2,
    Korean = 3,
    Thai = 4,
    Vietnamese = 5,
    ChineseTraditional = 6,
};

} // namespace CorvoStudio::Frame::_02_Manager
