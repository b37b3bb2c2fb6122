#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIPanel.h"

#include <deque>
#include <string>
#include <string_view>

namespace Engine {
class Animator;
class Text;
} // namespace Engine

namespace CorvoStudio::Frame::_02_Manager {

// The toast panel of the scene: shows queued tips one at a time, in the order added, each
// for one run of its animator's "Show" state. The state's events call the functions named
// "StartShowAnimationEvent" (at its start) and "EndShowAnimationEvent" (at its end).
class UITips final : public UIPanel {
public:
    static constexpr std::string_view kTypeName = "UITips";
    static constexpr std::string_view kShowState = "Show";

    Engine::Ref<Engine::Text> infoText;
    // The animator on the same object, cached when the panel is created.
    Engine::Ref<Engine::Animator> animator;
    // A tip is on screen: from the moment Show() starts it until its animation's end event.
    bool isShow = false;
    std::deque<std::string> TipQueue;

    static void Reflect(Engine::TypeBuilder<UITips>& type);

    // Queues the text; it shows at once when no other tip is showing.
    void AddTip(const std::string& info);

    // When created: caches the animator (see CacheAnimator).
    void Awake() override { CacheAnimator(); }
    // The tips have no language of their own.
    void OnLanguageChange() override {}

private:
    // Caches the animator, puts it on unscaled time, hooks its events up and disables it
    // until the first tip. Once; Show() calls it too for a tip that comes before Awake.
    void CacheAnimator();
    // Starts the next queued tip unless one is showing.
    void Show();
    // At the start of the "Show" animation.
    void StartShowAnimationEvent();
    // At the end of the "Show" animation: the next tip may show.
    void EndShowAnimationEvent();

    bool animatorCached_ = false;
};

} // namespace CorvoStudio::Frame::_02_Manager
