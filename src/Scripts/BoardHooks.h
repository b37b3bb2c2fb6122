#pragma once
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <string_view>

// What the board calls in parts of the game that connect themselves later. A hook left empty
// is skipped with a warning (once per hook); nothing stands in for it.
struct BoardHooks {
    // UIManager.ShowPanel: opens a panel by name on a display layer ("layer02").
    std::function<void(std::string_view panelName, std::string_view layerName)> showPanel;
    // UI_LogicalManager.isStartPanelClear: the board is in play (the start screen moved away).
    std::function<bool()> isStartPanelClear;

    // Runs the hook, or reports (once per hook name) that it is not connected.
    template <class Hook, class... Args>
    static void Call(const Hook& hook, std::string_view hookName, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
        else ReportMissing(hookName);
    }
    static void ReportMissing(std::string_view hookName);
};

// The one set of board hooks.
inline BoardHooks boardHooks;
