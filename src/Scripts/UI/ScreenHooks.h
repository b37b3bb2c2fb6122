#pragma once
#include <functional>
#include <string>
#include <string_view>

// What the screens call in parts of the game that connect themselves later (tutorials). A hook left empty is skipped with a warning, once per hook; nothing stands in for it.
struct ScreenHooks {
    // GuideManager.IsPanelGuideFinish: whether the tutorial stored under a screen's name is done.
    // Unconnected, every tutorial counts as done (there is none to offer).
    std::function<bool(std::string_view panelName)> isPanelGuideFinish;
    // GuideManager.SetPanelGuideFinishStatus: a screen's tutorial was finished (status 1).
    std::function<void(std::string_view panelName, int status)> setPanelGuideFinishStatus;

    // Runs the hook, or reports (once per hook name) that it is not connected.
    template <class Hook, class... Args>
    static void Call(const Hook& hook, std::string_view hookName, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
        else ReportMissing(hookName);
    }
    // The tutorial check through isPanelGuideFinish, done when that hook is not connected.
    static bool IsGuideFinished(std::string_view panelName);
    static void ReportMissing(std::string_view hookName);
};

// The one set of screen hooks.
inline ScreenHooks screenHooks;
