#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Scripts/UI/ButtonWiring.h"

#include <string_view>

// The tester's panel: the signed-in account and, newest day first, how many rewarded videos
// were watched each day.
class UI_DebugPanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_DebugPanel";
    // Canvas units between two rows of the list.
    static constexpr float kRowGap = 12.0f;

    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Text> userName, userId;
    // One list row, with the labels "Date" and "Count".
    Engine::Ref<Engine::GameObject> recordDataPrefab;
    Engine::Ref<Engine::GameObject> ContentParent;

    // When enabled: shows the account, wires the close button and builds the rows.
    void OnEnable() override;
    // When destroyed: unwires the close button.
    void OnDestroy() override { wiring_.Clear(); }

    void OnCloseBtnClick();

    static void Reflect(Engine::TypeBuilder<UI_DebugPanel>& type) {
        type.Field("closeBtn", &UI_DebugPanel::closeBtn)
            .Field("userName", &UI_DebugPanel::userName)
            .Field("userId", &UI_DebugPanel::userId)
            .Field("recordDataPrefab", &UI_DebugPanel::recordDataPrefab)
            .Field("ContentParent", &UI_DebugPanel::ContentParent);
    }

private:
    ButtonWiring wiring_;
};
