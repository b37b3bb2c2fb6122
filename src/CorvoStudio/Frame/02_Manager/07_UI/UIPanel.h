#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// A framework panel that follows the language: it shows the current language before its
// first frame and again on every "UpdateLanguage".
class UIPanel : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UIPanel";

    // Read by derived panels that may run their tutorial.
    bool isNeedGuide = false;

    static void Reflect(Engine::TypeBuilder<UIPanel>& type) {
        type.Field("isNeedGuide", &UIPanel::isNeedGuide);
    }

    // Before the first frame: subscribes OnLanguageChange to "UpdateLanguage", then calls it
    // once. An override that skips this does not follow the language.
    void Start() override;
    // When destroyed: drops that subscription.
    void OnDestroy() override;

    // On "UpdateLanguage", and once before the first frame: show the texts of the language.
    virtual void OnLanguageChange() = 0;

private:
    Subscriptions languageSubscription_;
};

} // namespace CorvoStudio::Frame::_02_Manager
