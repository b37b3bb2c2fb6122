#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"

#include <string_view>

// The tile counter: how many tiles are left in the stack, counting to each new value, with the
// lucky-wheel button. It introduces the boosters when the stack reaches 5 and opens the
// game-over panel when the stack is empty.
class UI_TileSpawnList final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_TileSpawnList";
    static constexpr float kCountSeconds = 1.5f;
    static constexpr int kBoosterIntroNum = 5;

    Engine::Ref<Engine::Text> tmp;
    Engine::Ref<Engine::Button> lwBtn;
    // The count shown once the running animation ends; follows every announced change.
    int currentNum = 0;

    // Before the first frame: wires the wheel button, listens to the count changes, shows the
    // count and opens the booster panel once its tutorial is done.
    void Start() override;
    // When destroyed: unwires and stops listening.
    void OnDestroy() override;

    // On "OnUI_TileSpawnListNumChange": num is a change, not a total.
    void OnNumChange(int num);
    // The wheel button.
    void OnClickLwBtn();

    static void Reflect(Engine::TypeBuilder<UI_TileSpawnList>& type) {
        type.Field("tmp", &UI_TileSpawnList::tmp)
            .Field("lwBtn", &UI_TileSpawnList::lwBtn)
            .Field("currentNum", &UI_TileSpawnList::currentNum, Engine::kFieldTransient);
    }

private:
    void ShowNumber(float value);
    // Whether the tile-stack tutorial (stored under the counter template's name) is done.
    static bool IsTutorialFinished();

    Engine::Tween counting_;
    int wheelListener_ = 0;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
