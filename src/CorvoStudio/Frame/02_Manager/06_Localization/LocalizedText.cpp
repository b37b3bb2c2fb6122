/*
 * Keeps one text label in step with the language: a refresh fetches the entry through the
 * localisation manager, writes it into the label, then has the manager set the font.
 */
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageTypeText.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"

namespace CorvoStudio::Frame::_02_Manager {

void LocalizedText::Start() {
    languageSubscription_.Listen(_01_Base::GameConst::UpdateLanguage,
                                 _01_Base::Bind<&LocalizedText::OnLanguageChange>(this));
    // Listening alone shows nothing until the next event, so the current text is fetched here.
    Refresh();
}

void LocalizedText::OnDestroy() { languageSubscription_.Clear(); }

void LocalizedText::Refresh() {
    auto* label = gameObject()->GetComponent<Engine::Text>();
    const LocalizationManager* localization = LocalizationManager::Instance();
    if (!label || !localization) {
        // When both are missing, the message names only the label.
        Engine::Log::Warning("CorvoFramework: LocalizedText on \"" + gameObject()->name() + "\" needs " +
                             (label ? "the localisation manager" : "a text label on its object"));
        return;
    }
    // Null also covers an entry of another kind, such as an image, under this key.
    if (const L_Text* text = localization->GetContent<L_Text>(bagName, contentKey)) {
        label->text = text->content;
    } else {
        Engine::Log::Warning("CorvoFramework: no " +
                             std::string(LanguageTypeName(localization->CurrLanguageType())) +
                             " text for \"" + bagName + "/" + contentKey + "\"; the label keeps its text");
    }
    // Runs after a failed lookup too, so text that was kept still gets the language's font.
    localization->ChangeTMPFont({label});
}

} // namespace CorvoStudio::Frame::_02_Manager
