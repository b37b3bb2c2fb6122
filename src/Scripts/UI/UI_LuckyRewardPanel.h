#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Scripts/UI/ButtonWiring.h"

#include <string_view>

// A chest button for a rewarded video, not finished: a tap outside the cool-down only writes
// a log line, and nothing drives the cool-down display or opens the panel.
class UI_LuckyRewardPanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_LuckyRewardPanel";

    Engine::Ref<Engine::Button> chestBtn;
    Engine::Ref<Engine::GameObject> glow, cdObj;
    Engine::Ref<Engine::Text> cdText;
    bool isInCd = false;

    // When enabled: wires the chest button.
    void OnEnable() override;
    // When destroyed: unwires it.
    void OnDestroy() override { wiring_.Clear(); }

    void OnChestBtnClick();

    static void Reflect(Engine::TypeBuilder<UI_LuckyRewardPanel>& type) {
        type.Field("chestBtn", &UI_LuckyRewardPanel::chestBtn)
            .Field("glow", &UI_LuckyRewardPanel::glow)
            .Field("cdObj", &UI_LuckyRewardPanel::cdObj)
            .Field("cdText", &UI_LuckyRewardPanel::cdText)
            .Field("isInCd", &UI_LuckyRewardPanel::isInCd);
    }

private:
    ButtonWiring wiring_;
};
