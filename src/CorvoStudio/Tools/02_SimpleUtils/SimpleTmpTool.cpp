/*
 * Turns clicks on a text label's links into game events or opened web addresses. Awake indexes the
 * scene's settings by link id; a click is resolved to an id by LinkIdAtScreenPoint, looked up in
 * that index and passed to Follow.
 */
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleTmpTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/TextLinkHit.h"

void SimpleTmpTool::Awake() {
    tmp = gameObject()->GetComponent<Engine::Text>();
    if (tmp) {
        // A label takes no pointer unless asked to; its links need the clicks.
        tmp->raycastTarget = true;
    } else {
        Engine::Log::Warning("CorvoFramework: SimpleTmpTool on \"" + gameObject()->name() +
                             "\" has no text label; its links cannot be clicked");
    }
    linkDictionary.clear();
    // The index holds copies, so changes to links after this point are not seen by clicks.
    for (const LinkSetting& setting : links)
        linkDictionary.try_emplace(setting.LinkId, setting);
}

void SimpleTmpTool::OnPointerClick(const Engine::PointerEvent& event) {
    if (!tmp) return;
    const std::optional<std::string> linkId = LinkIdAtScreenPoint(*tmp, event.position);
    if (!linkId) return;
    // A link in the text that has no setting is ignored without a log entry.
    const auto setting = linkDictionary.find(*linkId);
    if (setting != linkDictionary.end()) Follow(setting->second);
}

void SimpleTmpTool::Follow(const LinkSetting& setting) const {
    switch (setting.linkType) {
    case LinkType::InnerGame:
        // The event manager is looked up at each click, so a label created before it works once
        // the manager exists.
        if (auto* events = CorvoStudio::Frame::_02_Manager::EventManager::Instance())
            events->EventTrigger(setting.EventActionName);
        else
            Engine::Log::Warning("CorvoFramework: SimpleTmpTool cannot raise \"" + setting.EventActionName +
                                 "\" before the event manager is initialised");
        return;
    case LinkType::OuterUrl:
        // The opener is static and shared by all labels; calling an empty std::function would
        // throw. Its bool result is not used.
        if (!urlOpener_) {
            Engine::Log::Warning("CorvoFramework: no browser is connected to open " + setting.Url);
            return;
        }
        urlOpener_(setting.Url);
        return;
    }
}
