#pragma once
#include "src/CorvoStudio/Frame/01_Base/NamedConst.h"

namespace CorvoStudio::Frame::_03_System {

struct ZephraConst {
    // The chest video was watched, spin the lucky wheel; no payload.
    CORVO_NAMED_CONST(OnStartPlayLuckyWheel);
};

} // namespace CorvoStudio::Frame::_03_System
