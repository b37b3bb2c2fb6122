#pragma once
#include "engine/assets/Asset.h"

namespace CorvoStudio::Frame::_01_Base {

// Base of the configuration assets (localisation, ad placements, lucky wheel): loaded from
// the asset folder, their values are asset data.
class ConfigBase : public Engine::Asset {
protected:
    ConfigBase() = default;
};

} // namespace CorvoStudio::Frame::_01_Base
