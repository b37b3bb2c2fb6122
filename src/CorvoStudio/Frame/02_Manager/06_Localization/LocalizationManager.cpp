/*
 * Holds the current language and spreads a change through the event bus rather than by calling
 * labels directly. Listeners then come back for content and for the font, which is chosen by the
 * stored language.
 */
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"

namespace CorvoStudio::Frame::_02_Manager {

void LocalizationManager::SetCurrLanguageType(LanguageType value) {
    // Stored before the event, so a listener that refreshes during the trigger already sees the
    // new language.
    currLanguageType = value;
    UpdateLanguage();
}

void LocalizationManager::UpdateLanguage() {
    EventManager* events = EventManager::Instance();
    if (!events) {
        // The new language stays stored; only the announcement is dropped.
        Engine::Log::Warning("CorvoFramework: the language changed before the event manager was initialised");
        return;
    }
    events->EventTrigger(_01_Base::GameConst::UpdateLanguage);
}

void LocalizationManager::ChangeTMPFont(const std::vector<Engine::Text*>& labels) const {
    if (!FontSo) {
        Engine::Log::Warning(
            "CorvoFramework: LocalizationManager has no font asset; labels keep their fonts");
        return;
    }
    const std::string* font = FontSo->FontFor(currLanguageType);
    if (!font) return;
    // Null labels are skipped, so callers may pass a list with gaps.
    for (Engine::Text* label : labels)
        if (label) label->fontFamily = *font;
}

void LocalizationManager::ReportMissingSetting() {
    Engine::Log::Warning(
        "CorvoFramework: LocalizationManager has no localisation setting; nothing is localised");
}

} // namespace CorvoStudio::Frame::_02_Manager
