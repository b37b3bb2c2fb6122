/*
 * Looks up an ad placement's id by its name, logging an error and returning an empty string when
 * the name is unknown.
 */
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"

#include "engine/core/Log.h"

namespace CorvoStudio::Frame::_02_Manager {

std::string AdPlacementSO::IdOf(std::string_view placementName) const {
    // A name listed with an empty id also returns an empty string, but without the log.
    if (const auto found = AdPlacementIdDict.find(placementName); found != AdPlacementIdDict.end()) return found->second;
    Engine::Log::Error("CorvoFramework: no ad placement is named " + std::string(placementName));
    return {};
}

} // namespace CorvoStudio::Frame::_02_Manager
