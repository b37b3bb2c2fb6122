/*
 * Remembers reported names in a function-local static set, so a hook called every frame warns once
 * per program run.
 */
#include "src/Scripts/BoardHooks.h"

#include "engine/core/Log.h"

#include <set>

void BoardHooks::ReportMissing(std::string_view hookName) {
    static std::set<std::string, std::less<>> reported;
    if (!reported.emplace(hookName).second) return;
    Engine::Log::Warning("board: " + std::string(hookName) + " is not connected; skipped");
}
