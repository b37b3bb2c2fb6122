#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"
#include "src/Scripts/SettingData.h"
#include "src/Scripts/UI/ButtonWiring.h"

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

// The settings: three sliding switches (sound effects, music, vibration), each stored in the
// settings record and announced when tapped, and a redeem field where the tester code turns
// on tester mode and shows the debug button.
//
// A switch's flag changes when its knob's slide ends, so a second tap during the slide finds
// the old flag and turns the switch the same way again.
class UI_SettingPanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_SettingPanel";
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kToggleSeconds = 0.3f;
    // The slide that puts the stored values on show when the panel opens.
    static constexpr float kSettleSeconds = 0.01f;
    static constexpr std::string_view kWrongCodeTip = "礼包码无效！";

    Engine::Ref<Engine::GameObject> popObj;
    // The switches' knobs; each knob's parent carries the switch's backdrop image.
    Engine::Ref<Engine::Button> soundFXBtn, musicBtn, vibrationBtn;
    Engine::Ref<Engine::Button> closeBtn, debugBtn, redeemBtn;
    Engine::Ref<Engine::Sprite> toggleOpenSprite, toggleCloseSprite;
    bool soundFXBtnOpen = false, musicBtnOpen = false, vibrationBtnOpen = false;
    Engine::Ref<Engine::InputField> redeemInputField;
    glm::vec2 openPos{73.0f, 0.0f};
    glm::vec2 closePos{5.0f, 0.0f};
    // The code that turns on tester mode; the redeem field's whole text must equal it.
    std::string testerCode;
    // The panel's own copy of the settings record, fetched when enabled.
    std::optional<SettingData> settingData;

    // When enabled: wires the buttons, pops the dialog in, shows the debug button in tester
    // mode and slides each switch to its stored value (no event).
    void OnEnable() override;
    // When destroyed: unwires the buttons.
    void OnDestroy() override { wiring_.Clear(); }

    void OnSoundFXBtnClick();
    void OnMusicBtnClick();
    void OnVibrationBtnClick();
    void OnCloseBtnClick();
    void OnDebugBtnClick();
    void OnRedeemClick();
    // Slides the knob on (off); when the slide ends its switch's flag and setting follow and
    // the settings record is saved. A knob of no switch changes nothing.
    void ToggleOpen(Engine::Button* targetBtn, float duration);
    void ToggleClose(Engine::Button* targetBtn, float duration);

    static void Reflect(Engine::TypeBuilder<UI_SettingPanel>& type);

    // One switch: its knob, flag, setting and events.
    struct Switch;

private:
    static const Switch* SwitchOf(const UI_SettingPanel& panel, const Engine::Button* knob);
    void OnSwitchClick(const Switch& which);
    void Toggle(Engine::Button* targetBtn, float duration, bool on);

    ButtonWiring wiring_;
    // From the close tap on, the switches take no tap.
    bool isClosing_ = false;
};
