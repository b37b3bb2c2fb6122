/*
 * Stores and loads a content record that is held only through its base class. Both directions try
 * the four concrete kinds in a fixed order and stop at the first match: writing matches on the
 * object's dynamic type, reading on the "$type" string. A new kind has to join both chains.
 */
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationContent.h"

namespace Engine {
namespace {

using namespace CorvoStudio::Frame::_02_Manager;
using ContentPtr = std::shared_ptr<ILanguage_Content>;

// Returns false and leaves out untouched for another kind, so calls can be chained with || until
// one matches.
template <class Kind> bool TryWrite(const ILanguage_Content& content, Json& out, CodecContext& context) {
    const auto* kind = dynamic_cast<const Kind*>(&content);
    if (kind) out = FieldCodec<Kind>::Write(*kind, context);
    return kind != nullptr;
}

// True when typeName names Kind; read then tells whether its fields could be read.
template <class Kind>
bool TryRead(std::string_view typeName, const Json& json, ContentPtr& out, CodecContext& context,
             bool& read) {
    if (typeName != Kind::kTypeName) return false;
    auto kind = std::make_shared<Kind>();
    // A matching name ends the chain even when its fields are bad. In that case out keeps its
    // earlier content.
    read = FieldCodec<Kind>::Read(json, *kind, context);
    if (read) out = std::move(kind);
    return true;
}

} // namespace

Json FieldCodec<ContentPtr>::Write(const ContentPtr& content, CodecContext& context) {
    Json out = nullptr;
    if (!content) return out;
    const bool written =
        TryWrite<L_Text>(*content, out, context) || TryWrite<L_Image>(*content, out, context) ||
        TryWrite<L_Audio>(*content, out, context) || TryWrite<L_Video>(*content, out, context);
    if (!written) context.Fail("a content record of an unknown kind");
    return out;
}

bool FieldCodec<ContentPtr>::Read(const Json& json, ContentPtr& content, CodecContext& context) {
    if (!json.is_object() || !json.contains("$type") || !json["$type"].is_string())
        return context.Fail("expected a content record with a \"$type\"");
    const std::string typeName = json["$type"].get<std::string>();
    bool read = false;
    const bool known = TryRead<L_Text>(typeName, json, content, context, read) ||
                       TryRead<L_Image>(typeName, json, content, context, read) ||
                       TryRead<L_Audio>(typeName, json, content, context, read) ||
                       TryRead<L_Video>(typeName, json, content, context, read);
    if (!known) return context.Fail("\"" + typeName + "\" is not L_Text, L_Image, L_Audio or L_Video");
    // False here means the kind was recognised but its own codec could not read the fields.
    return read;
}

} // namespace Engine
