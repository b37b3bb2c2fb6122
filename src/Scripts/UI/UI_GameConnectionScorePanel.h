#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/PlayerData.h"

#include <memory>
#include <string_view>

// The player's star total, always on screen during play.
class UI_GameConnectionScorePanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_GameConnectionScorePanel";

    Engine::Ref<Engine::Text> starNum;
    Engine::Ref<Engine::UiImage> starIcon;
    // The shared player record.
    std::shared_ptr<PlayerData> playerData;

    // Before the first frame: listens to the star and tutorial events, shows the stored stars
    // and opens the panel's tutorial while it is unfinished.
    void Start() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // On "OnPlayerStarNumUpdate": shows the record's star count.
    void OnPlayerStarNumUpdate();
    // On "OnFinishGuide": records this panel's tutorial when it is the one that finished.
    void OnFinishGuide(const Engine::Ref<Engine::GameObject>& guidePanel);

    static void Reflect(Engine::TypeBuilder<UI_GameConnectionScorePanel>& type) {
        type.Field("starNum", &UI_GameConnectionScorePanel::starNum)
            .Field("starIcon", &UI_GameConnectionScorePanel::starIcon);
    }

private:
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
