#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Text;
}

// Makes the <link="id"> words of the text label on its object clickable: a click on a link
// raises the event its setting names, or opens its web address in the system browser.
class SimpleTmpTool final : public Engine::Behaviour, public Engine::PointerHandler {
public:
    static constexpr std::string_view kTypeName = "SimpleTmpTool";

    enum class LinkType : int32_t { InnerGame = 0, OuterUrl = 1 };

    struct LinkSetting {
        static constexpr std::string_view kTypeName = "LinkSetting";
        std::string LinkId; // the id in the label's link markup
        LinkType linkType = LinkType::InnerGame;
        std::string Url;
        std::string EventActionName; // raised with no payload

        static void Reflect(Engine::TypeBuilder<LinkSetting>& type) {
            type.Field("LinkId", &LinkSetting::LinkId)
                .Field("linkType", &LinkSetting::linkType)
                .Field("Url", &LinkSetting::Url)
                .Field("EventActionName", &LinkSetting::EventActionName);
        }
    };

    // Scene values.
    std::vector<LinkSetting> links;
    // Runtime: links by id (the first setting of an id wins) and the label.
    std::map<std::string, LinkSetting, std::less<>> linkDictionary;
    Engine::Ref<Engine::Text> tmp;

    // What opens a web address; the app connects it to the platform's browser. Without one
    // an address is only logged.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

    // When created: finds the label, lets it take clicks and builds linkDictionary.
    void Awake() override;
    // When a click on the label ends: follows the link under the pointer.
    void OnPointerClick(const Engine::PointerEvent& event) override;

    static void Reflect(Engine::TypeBuilder<SimpleTmpTool>& type) {
        type.Field("links", &SimpleTmpTool::links);
    }

private:
    void Follow(const LinkSetting& setting) const;
    static inline UrlOpener urlOpener_;
};
