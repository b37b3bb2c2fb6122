/*
 * Answers for hooks that are not connected and keeps their warnings to one per name.
 */
#include "src/Scripts/UI/ScreenHooks.h"

#include "engine/core/Log.h"

#include <set>

bool ScreenHooks::IsGuideFinished(std::string_view panelName) {
    if (screenHooks.isPanelGuideFinish) return screenHooks.isPanelGuideFinish(panelName);
    ReportMissing("isPanelGuideFinish");
    return true;
}

void ScreenHooks::ReportMissing(std::string_view hookName) {
    // Static, so the names outlive the call; emplace gives false for a name already seen.
    static std::set<std::string, std::less<>> reported;
    if (!reported.emplace(hookName).second) return;
    Engine::Log::Warning("screens: " + std::string(hookName) + " is not connected; skipped");
}
