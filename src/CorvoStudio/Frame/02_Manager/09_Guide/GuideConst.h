#pragma once
#include "src/CorvoStudio/Frame/01_Base/NamedConst.h"

namespace CorvoStudio::Frame::_02_Manager {

struct GuideConst {
    // A tutorial panel finished its last step; payload: the panel's Ref<GameObject>.
    CORVO_NAMED_CONST(OnFinishGuide);
};

} // namespace CorvoStudio::Frame::_02_Manager
