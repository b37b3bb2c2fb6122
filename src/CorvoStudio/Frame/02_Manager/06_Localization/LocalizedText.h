#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"

#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Shows the localised text of bagName/contentKey in the text label on the same object, in
// the font of the language, and follows every change of language. A missing entry leaves
// the label's text as it was.
class LocalizedText final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "LocalizedText";

    std::string bagName;
    std::string contentKey;

    // Puts the current language's text and font into the label.
    void Refresh();

    // Before the first frame: subscribes to "UpdateLanguage" and shows the current text.
    void Start() override;
    // When destroyed: unsubscribes.
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<LocalizedText>& type) {
        type.Field("bagName", &LocalizedText::bagName).Field("contentKey", &LocalizedText::contentKey);
    }

private:
    // On "UpdateLanguage".
    void OnLanguageChange() { Refresh(); }
    Subscriptions languageSubscription_;
};

} // namespace CorvoStudio::Frame::_02_Manager
