#pragma once
#include "engine/core/GameObject.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Keeps, per screen, whether its first-time tutorial was finished (an int in the key-value
// store under the screen template's name; missing reads as unfinished), and closes a tutorial
// panel when it reports its last step.
class GuideManager final : public ManagerBase<GuideManager> {
public:
    static constexpr std::string_view kTypeName = "GuideManager";

    bool IsPanelGuideFinish(std::string_view panelName) const;
    void SetPanelGuideFinishStatus(std::string_view panelName, int status);

    // Before the first frame: listens to "OnFinishGuide".
    void Start() override;
    // When destroyed: stops listening.
    void OnDestroy() override;
    // On "OnFinishGuide": hides the panel that finished, by its name.
    void OnFinishGuide(const Engine::Ref<Engine::GameObject>& guidePanel);

private:
    Subscriptions subscriptions_;
};

} // namespace CorvoStudio::Frame::_02_Manager
